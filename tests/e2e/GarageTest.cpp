/*
 * Plays the garage end to end through its buttons, switches, fingers and keys, on the shipped
 * scenes and a real store: first start, experience, level list, colours, money, settings, saving
 * and resetting, and the way into the levels and back. A test writes saved keys, opens a scene so
 * that it reads them, acts, then compares the screen, the live engine state and the store. Values
 * written after a scene has opened may need the next visit to show. Saving is done by a writer in
 * the background, so tests that read the files wait for it first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "hud/CoinFormat.h"
#include "level/ParkingManager.h"
#include "level/PauseMen.h"
#include "manager/Gamemanager.h"
#include "menu/CameraMainMenu.h"
#include "menu/LevelSelect.h"
#include "menu/ModalPanels.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "state/FirstStart.h"
#include "state/SavedKeys.h"
#include "state/Wallet.h"
#include "support/FramesUntil.h"
#include "support/Journal.h"
#include "support/LevelDriver.h"
#include "support/ScenePlay.h"
#include "support/StoreFixture.h"
#include "support/TempDir.h"

namespace {

using ::testing::ElementsAre;

constexpr double kFrame = 1.0 / 60.0;
// Levels are numbered from 0 to 29 in keys and object names, while "LevelNum" counts the unlocked
// ones and reaches 31 once the last is completed.
constexpr int kLevels = 30;

// The shipped garage scene on a real store, played through its buttons.
class GarageTest : public ::testing::Test, public ScenePlay {
 protected:
  // Declared before the engine, so the store is still there while the engine is destroyed.
  TemporaryStore store;
  LogLines log;
  Engine engine{PARKING_ASSETS_DIR};

  GarageTest() : ScenePlay(engine) {}

  // Looks the component up on each call; a reference kept from before an Open() would belong to
  // the earlier copy of the scene.
  CameraMainMenu& Garage() const { return Get<CameraMainMenu>("Camera"); }
  // Takes the level counted from 0, although the tile shows the player one more: tile 11 reads
  // "12".
  std::string Tile(int level) const {
    return "Menu/Levels/Card/LevelList/Scroll/Grid/Level" + std::to_string(level);
  }

  // Every key of the store as it is on disk.
  std::set<std::string> KeysOnDisk() {
    // The file is read over a second connection that sees only what has been written, so pending
    // changes are handed over and the writer is waited for first.
    store.prefs.Flush();
    store.prefs.WaitForWriter();
    std::set<std::string> found;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(store.prefs.file().c_str(), &db), SQLITE_OK);
    // Starts as null so that a query that cannot be prepared gives an empty set: stepping a null
    // statement returns no row, and finalizing it does nothing.
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db, "SELECT key FROM prefs", -1, &rows, nullptr);
    while (sqlite3_step(rows) == SQLITE_ROW) {
      // The text belongs to the statement and is gone after the next step, so it is copied into
      // the set.
      found.insert(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)));
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return found;
  }
};

TEST_F(GarageTest, AFreshStoreGetsExactlyTheFirstStartValues) {
  Open();
  // The remote texts the game ships are read as if fetched, off the main thread.
  ASSERT_TRUE(FramesUntil(engine, [] {
    return keys::countshowinterstitial.Get(0) == 3 && !keys::Requestwebtextimg.Get().empty();
  }));
  // Compared as a whole set, so a key too many fails just as a missing one does. A new first-start
  // value has to be added here.
  std::set<std::string> expected{
      "carisBought0", "FirstRun", "LevelNum", "AmbientSound", "Car0", "CarColor0", "CarColor1",
      "LevelXP", "LevelXPtoUp", "QualitySettings",
      // The game manager's: a full first tank, the advert count, and the shipped settings.
      "CarFuel", "countads", "wwrequistwebtext", "countshowinterstitial",
      // The promotion loader's copy of its text.
      "Requestwebtextimg"};
  // Three starting parts for each of ten cars, 30 keys in all. The car's number comes before the
  // part's name, as in "3Ring0".
  for (int car = 0; car < 10; ++car) {
    for (const char* part : {"Ring0", "Spoiler0", "Mirror0"})
      expected.insert(std::to_string(car) + part);
  }
  EXPECT_EQ(KeysOnDisk(), expected);
  EXPECT_EQ(keys::Ring0(3), "3Ring0");
  EXPECT_EQ(keys::LevelNum.Get(), 1);
  EXPECT_EQ(keys::CarColor.Get(1), 3);
  // The stored quality counts from 1 and the engine's level from 0, so a stored 4 means level 3.
  EXPECT_EQ(keys::QualitySettings.Get(), 4);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
  EXPECT_EQ(TextOf("Menu/TopBar/Experience/Bar/Points"), "0/10 xp");
  EXPECT_EQ(TextOf("Menu/TopBar/Experience/Badge/Level"), "0");
  EXPECT_EQ(Get<Image>("Menu/TopBar/Experience/Bar/Fill").fillAmount(), 0.0f);
  EXPECT_EQ(TextOf("Menu/TopBar/Money"), "0 $");
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_FALSE(Get<AudioSource>("Music").mute);
}

// With "FirstRun" at 3 the first start must not run again, even if other values are absent;
// filling them in could overwrite a player's progress.
TEST_F(GarageTest, ASaveThatRanTheFirstStartIsLeftAlone) {
  keys::FirstRun.Set(3);
  Open();
  EXPECT_FALSE(store.prefs.HasKey("LevelNum"));
  EXPECT_FALSE(store.prefs.HasKey("0Ring0"));
}

// A visit takes the threshold off the points once, raises the threshold by 10 and adds one level;
// points still above the new threshold wait for the next visit.
TEST_F(GarageTest, EachVisitTurnsExperienceIntoAtMostOneLevel) {
  keys::FirstRun.Set(3);
  struct Visit {
    int32_t xp, toUp, level;
    const char* shown;
    float fill;
  };
  // Points equal to the threshold are enough: 10 - 10 leaves 0, and the next threshold is 10 + 10
  // = 20.
  keys::LevelXP.Set(10);
  keys::LevelXPtoUp.Set(10);
  Open();
  EXPECT_EQ(TextOf("Menu/TopBar/Experience/Bar/Points"), "0/20 xp");
  EXPECT_EQ(keys::Levelxpup.Get(), 1);

  // Enough for two levels, gained one visit at a time. First 45 - 10 = 35 with a threshold of 20,
  // where the bar stops at full although 35 / 20 is more than 1. Then 35 - 20 = 15 with a
  // threshold of 30, a bar of 0.5.
  keys::LevelXP.Set(45);
  keys::LevelXPtoUp.Set(10);
  keys::Levelxpup.Set(0);
  // The two visits share one store and build on each other, so their order cannot be changed.
  for (const Visit& v : {Visit{35, 20, 1, "35/20 xp", 1.0f}, Visit{15, 30, 2, "15/30 xp", 0.5f}}) {
    Open();
    EXPECT_EQ(keys::LevelXP.Get(), v.xp);
    EXPECT_EQ(keys::LevelXPtoUp.Get(), v.toUp);
    EXPECT_EQ(keys::Levelxpup.Get(), v.level);
    EXPECT_EQ(TextOf("Menu/TopBar/Experience/Bar/Points"), v.shown);
    EXPECT_EQ(TextOf("Menu/TopBar/Experience/Badge/Level"), std::to_string(v.level));
    EXPECT_FLOAT_EQ(Get<Image>("Menu/TopBar/Experience/Bar/Fill").fillAmount(), v.fill);
  }
}

TEST_F(GarageTest, TheLevelListShowsLocksStarsAndBestTimes) {
  struct Unlocked {
    int32_t levelNum;
    int open;  // tiles without their lock
  };
  // Covers none, one and two open levels, the value after the last level (31) and one far beyond
  // it (50); the last two both open thirty tiles and no more.
  for (const Unlocked& u : {Unlocked{0, 0}, Unlocked{1, 1}, Unlocked{2, 2},
                            Unlocked{kLevels + 1, kLevels}, Unlocked{50, kLevels}}) {
    SCOPED_TRACE(u.levelNum);
    store.prefs.DeleteAll();
    keys::FirstRun.Set(3);
    keys::LevelNum.Set(u.levelNum);
    Open();
    Click("Menu/Sidebar/LevelsButton");
    // The list is read one frame after it opens, once it has had a frame to fill its tiles.
    engine.Tick(kFrame);
    for (int level = 0; level < kLevels; ++level) {
      EXPECT_EQ(Shown(Tile(level) + "/Lock"), level >= u.open) << level;
    }
    // A locked tile does nothing; an open one asks for confirmation.
    Click(Tile(u.open == kLevels ? kLevels - 1 : u.open));
    // The click went to the first locked tile, or to the last tile when none is locked. So the
    // dialog must appear only in the rounds with all levels open.
    EXPECT_EQ(Shown("Menu/Levels/Card/LevelList/Dialog"), u.open == kLevels);
  }

  store.prefs.DeleteAll();
  keys::FirstRun.Set(3);
  // One level for each star count, and 5 as a value outside the range of 0 to 3.
  const int32_t stars[] = {0, 1, 2, 3, 5};
  for (int level = 0; level < 5; ++level) keys::Star.Set(level, stars[level]);
  keys::Minutes.Set(1, 1.0f);
  // Fractions are cut and not rounded: 5.7 is shown as 05 and 7.9 as 07.
  keys::Seconds.Set(1, 5.7f);
  keys::Seconds.Set(2, 7.9f);
  keys::Minutes.Set(3, 12.0f);
  keys::Seconds.Set(3, 30.0f);
  Open();
  Click("Menu/Sidebar/LevelsButton");
  engine.Tick(kFrame);
  auto shownStars = [&](int level) {
    int count = 0;
    // Shown gives true or false, which adds 1 or 0, so the sum is the number of visible stars.
    for (int s = 1; s <= 3; ++s) count += Shown(Tile(level) + "/Stars/Star" + std::to_string(s));
    return count;
  };
  EXPECT_EQ(shownStars(0), 0);
  EXPECT_EQ(shownStars(1), 1);
  EXPECT_EQ(shownStars(2), 2);
  EXPECT_EQ(shownStars(3), 3);
  EXPECT_EQ(shownStars(4), 0);  // 5 is no star count: the scene's markers stay hidden
  // Level 0 has neither minutes nor seconds stored; level 2 has seconds alone and still counts as
  // a record.
  EXPECT_EQ(TextOf(Tile(0) + "/BestTime"), "No record");
  EXPECT_EQ(TextOf(Tile(1) + "/BestTime"), "00: 01 : 05");
  EXPECT_EQ(TextOf(Tile(2) + "/BestTime"), "00: 00 : 07");
  EXPECT_EQ(TextOf(Tile(3) + "/BestTime"), "00: 12 : 30");
  EXPECT_EQ(TextOf(Tile(11) + "/Number"), "12");
}

TEST_F(GarageTest, AConfirmedLevelLoadsTheLevelSceneAtThatLevel) {
  keys::FirstRun.Set(3);
  // Opens levels 0, 1 and 2, so the tile clicked below is the last one without a lock.
  keys::LevelNum.Set(3);
  keys::CarFuel.Set(100);
  Open();
  Click("Menu/Sidebar/LevelsButton");
  engine.Tick(kFrame);
  Click(Tile(2));
  Click("Menu/Levels/Card/LevelList/Dialog/Card/Play");
  EXPECT_TRUE(Shown("Menu/Loading"));
  // Stored as soon as the dialog is confirmed, before the level scene loads, because that scene
  // reads it to choose its level.
  EXPECT_EQ(keys::LevelID.Get(), 2);
  FramesUntilScene("Game");
  EXPECT_TRUE(Shown("Levels/Level2"));

  // In the level, the pause menu's list resumes play, then reloads the scene at the new level.
  Frames(5);
  auto& pause = Get<PauseMen>("Controls");
  pause.Pause();
  Click("Controls/PauseScreen/Levels");
  engine.Tick(kFrame);
  const std::string tiles = "Controls/LevelsPanel/Card/LevelList/Scroll/Grid/Level";
  EXPECT_TRUE(Shown(tiles + "0"));
  EXPECT_FALSE(Shown(tiles + "2/Lock"));
  EXPECT_TRUE(Shown(tiles + "3/Lock"));
  Click(tiles + "1");
  // A reference that turns false when its object is destroyed. The scene's name stays "Game"
  // through the reload, so this is how the test tells the new copy from the old; the plain
  // reference above must not be used after that.
  Ref<PauseMen> before = &pause;
  Click("Controls/LevelsPanel/Card/LevelList/Dialog/Card/Play");
  EXPECT_FALSE(Shown("Controls/PauseScreen"));
  EXPECT_EQ(keys::LevelID.Get(), 1);
  FramesUntil(engine, [&] { return !before; });
  EXPECT_FALSE(before);  // a new copy of the scene
  EXPECT_EQ(engine.activeSceneName(), "Game");
  EXPECT_TRUE(Shown("Levels/Level1"));
}

// The whole circle of play: garage, first level driven to its end, garage again. The store starts
// empty, so the first start sets the one open level this test counts from.
TEST_F(GarageTest, FinishingTheFirstLevelUnlocksTheNextAndTheListShowsTheResult) {
  keys::firstgdpr.Set(4);
  keys::CarFuel.Set(100);  // as accepting the consent leaves the tank; an empty one holds the car
  Open();
  Click("Menu/Play");
  FramesUntilScene("Game");
  // Belongs to the level scene, so it is used only until the way back to the garage.
  auto* parking = engine.FindWithTag("Manager")->GetComponent<ParkingManager>();
  Frames(30);
  LevelDriver driver(engine);
  // Stops after 60 * 60 = 3600 frames, one minute of play, so a car that never parks fails the
  // assertion below instead of hanging the test. The driver steers before each frame, since the
  // frame then moves the car by that input.
  for (int frame = 0; frame < 60 * 60 && !parking->finished(); ++frame) {
    driver.Drive();
    engine.Tick(kFrame);
  }
  ASSERT_TRUE(parking->finished());
  EXPECT_EQ(keys::LevelNum.Get(), 2);
  // The first level's award for no collision, as its scene sets it.
  EXPECT_EQ(keys::Coins.Get(), 200);
  Click("Hud/FinishMenu/Garage");
  FramesUntilScene("Garage");
  // Read again after the scene change: the award is paid once, in the level, and entering the
  // garage must not add to it.
  EXPECT_EQ(keys::Coins.Get(), 200);
  EXPECT_EQ(TextOf("Menu/TopBar/Experience/Bar/Points"), "3/10 xp");  // three points, no collision
  EXPECT_EQ(TextOf("Menu/TopBar/Money"), "200 $");
  Click("Menu/Sidebar/LevelsButton");
  engine.Tick(kFrame);
  // "LevelNum" is now 2, so tiles 0 and 1 are open and tile 2 is the first locked one.
  EXPECT_FALSE(Shown(Tile(1) + "/Lock"));
  EXPECT_TRUE(Shown(Tile(2) + "/Lock"));
  EXPECT_TRUE(Shown(Tile(0) + "/Stars/Star3"));
  EXPECT_NE(TextOf(Tile(0) + "/BestTime"), "No record");
}

TEST_F(GarageTest, ColoursAreBoughtOnceAndSurviveARestart) {
  keys::FirstRun.Set(3);
  keys::carisBought0.Set(1);
  // One coin less than a colour costs, so the first attempt must be refused without taking
  // anything.
  keys::Coins.Set(1499);
  Open();
  // Looked up by name and held across a reopened garage, so the same material shows what the new
  // visit paints.
  const MaterialRef body = Material::Named("CarBody");
  // Copied by value, so the colours can still be compared after the scene they came from is gone.
  const Color red = Garage().carsettings.carchangecolor[0];
  const Color blue = Garage().carsettings.carchangecolor[1];
  EXPECT_EQ(body->color(), red);
  Click("Menu/Sidebar/ColoursButton");
  Click("Menu/Colours/Card/Colour1");
  EXPECT_TRUE(Shown("Menu/BuyColour"));
  EXPECT_EQ(body->color(), red);  // only offered
  Click("Menu/BuyColour/Card/Buy");
  EXPECT_FALSE(Shown("Menu/BuyColour"));
  EXPECT_TRUE(Shown("Menu/NotEnoughMoney"));
  EXPECT_EQ(keys::Coins.Get(), 1499);
  EXPECT_EQ(keys::carisBought.Get(1), 0);

  keys::Coins.Set(1500);
  Click("Menu/NotEnoughMoney/Card/OK");
  Click("Menu/Colours/Card/Colour1");
  Click("Menu/BuyColour/Card/Buy");
  EXPECT_EQ(keys::Coins.Get(), 0);
  EXPECT_EQ(keys::carisBought.Get(1), 1);
  EXPECT_EQ(keys::numbercoloronstart.Get(), 1);
  EXPECT_EQ(body->color(), blue);
  EXPECT_EQ(TextOf("Menu/Colours/Card/Coins"), "0");
  EXPECT_EQ(TextOf("Menu/TopBar/Money"), "0 $");  // the top bar and the shop never disagree

  Click("Menu/Colours/Card/Colour0");  // owned: free and at once
  EXPECT_EQ(body->color(), red);
  Click("Menu/Colours/Card/Colour1");
  EXPECT_FALSE(Shown("Menu/BuyColour"));
  EXPECT_EQ(keys::Coins.Get(), 0);

  // The purchase is on disk after its frame: a new run of the game paints the car blue.
  engine.Tick(kFrame);
  store.prefs.WaitForWriter();
  // A second store on the same folder starts from the file, so it cannot see values that live only
  // in the first store's memory.
  Prefs reopened(store.prefs.file().parent_path());
  EXPECT_EQ(reopened.GetInt("carisBought1"), 1);
  EXPECT_EQ(reopened.GetInt("numbercoloronstart"), 1);
  // Takes the blue off first; otherwise the paint left from the purchase would pass the check
  // without the garage painting anything.
  body->setColor(Color::white());
  Open();
  EXPECT_EQ(body->color(), blue);
}

// Needs no scene: a bare text and the formatter are enough. The separators come from the locale,
// and "C", which has none of its own, falls back to commas.
TEST(GarageMoney, ShowsTheBalanceGroupedThePlayersWay) {
  struct Case {
    const char* locale;
    int32_t amount;
    const char* shown;
  };
  const Case cases[] = {{"en_US.UTF-8", 0, "0 $"},
                        {"en_US.UTF-8", 50, "50 $"},
                        {"en_US.UTF-8", 51, "51 $"},
                        {"en_US.UTF-8", 1500, "1,500 $"},
                        {"en_GB.UTF-8", 1234567, "1,234,567 $"},
                        {"C", 1234567, "1,234,567 $"},
                        {"de_DE.UTF-8", 1234567, "1.234.567 $"},
                        {"fr_FR.UTF-8", 999999, "999 999 $"}};
  const char* saved = std::getenv("LC_ALL");
  // Copied before the loop, because setenv may invalidate the pointer that getenv returned.
  const std::string previous = saved ? saved : "";
  for (const Case& c : cases) {
    setenv("LC_ALL", c.locale, 1);
    Text topBar;  // led by the coin icon, as in the garage
    topBar.icon = Icon::Coin;
    EXPECT_EQ(CoinText(topBar, c.amount, coin_wording::kMoney), c.shown)
        << c.locale << " " << c.amount;
  }
  // Puts the environment back for the tests that follow. A variable that was not set is removed
  // again, since an empty one is not the same as none.
  if (saved) {
    setenv("LC_ALL", previous.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

// Each swatch says what its colour is to the player: in use on the car, owned, or its price.
TEST_F(GarageTest, TheColourSwatchesShowWhatIsInUseOwnedAndWhatTheRestCost) {
  keys::FirstRun.Set(3);
  keys::carisBought0.Set(1);
  // Owned from the start but not worn, so all three kinds of tag appear in the first reading.
  keys::carisBought.Set(5, 1);
  keys::Coins.Set(1500);
  Open();
  // Collects the eight tags in colour order, so one comparison covers the whole shop and also
  // catches a second swatch marked "In use".
  const auto tags = [&] {
    std::vector<std::string> shown;
    for (int colour = 0; colour < 8; ++colour)
      shown.push_back(TextOf("Menu/Colours/Card/Colour" + std::to_string(colour) + "/Tag"));
    return shown;
  };
  const std::string price = FormatCoins(1500);
  Click("Menu/Sidebar/ColoursButton");
  EXPECT_THAT(tags(), ElementsAre("In use", price, price, price, price, "Owned", price, price));
  Click("Menu/Colours/Card/Colour3");
  Click("Menu/BuyColour/Card/Buy");
  // The tags are compared a frame after the purchase. Colour 3 is now worn, and colour 0 falls
  // back to "Owned" rather than to its price.
  engine.Tick(kFrame);
  EXPECT_THAT(tags(), ElementsAre("Owned", price, price, "In use", price, "Owned", price, price));
  Click("Menu/Colours/Card/Colour5");  // owned: worn at once
  engine.Tick(kFrame);
  EXPECT_THAT(tags(), ElementsAre("Owned", price, price, "Owned", price, "In use", price, price));
}

TEST_F(GarageTest, MoneyIsAddedNotSetAndFreeCoinsNeedAReadyVideo) {
  keys::FirstRun.Set(3);
  keys::Coins.Set(40);
  Open();
  // Adds despite its name: 40 + 100 = 140. A negative change takes away, 140 - 90 = 50.
  Garage().SetMoney(100);
  EXPECT_EQ(keys::Coins.Get(), 140);
  EXPECT_EQ(TextOf("Menu/TopBar/Money"), "140 $");
  Garage().ChangeMoney(-90);
  EXPECT_EQ(TextOf("Menu/TopBar/Money"), "50 $");
  EXPECT_EQ(Garage().GetMoney(), 50);

  // The house advert layer has no video at the very start.
  ASSERT_FALSE(Gamemanager::Instance->isrewardedvidaviable());
  Click("Menu/Sidebar/FreeCoinsButton");
  EXPECT_FALSE(Shown("Menu/FreeCoinsOffer"));
  // The button does not open the offer without a video, so the panel is switched on by hand to
  // reach its "Watch" button.
  At("Menu/FreeCoinsOffer").SetActive(true);
  Garage().freeCachActive(false);
  // The call with false leaves the open panel alone.
  EXPECT_TRUE(Shown("Menu/FreeCoinsOffer"));
  Click("Menu/FreeCoinsOffer/Card/Watch");
  EXPECT_FALSE(Shown("Menu/FreeCoinsOffer"));
  EXPECT_THAT(log.lines, ::testing::Contains("Reward based video ad is not ready yet."));
}

TEST_F(GarageTest, TheSwitchesStoreTheirStateAndTheNextVisitShowsIt) {
  keys::FirstRun.Set(3);
  Open();
  Garage().SettingActive(true);
  engine.Tick(kFrame);
  const std::string card = "Menu/Settings/Card/";
  EXPECT_TRUE(Get<Toggle>(card + "Music").isOn());
  Get<Toggle>(card + "Music").setIsOn(false);
  // Stored the other way round from the switch: 1 means off, so a store without the key has music
  // and sound on.
  EXPECT_EQ(keys::MusicActive.Get(), 1);
  EXPECT_TRUE(Get<AudioSource>("Music").mute);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);  // only the music
  Get<Toggle>(card + "Sound").setIsOn(false);
  EXPECT_EQ(keys::AudioActive.Get(), 1);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);

  // Button 6 gives engine level 5 and is stored as 6, because the saved value counts from 1.
  Click(card + "Quality6");
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
  EXPECT_EQ(keys::QualitySettings.Get(), 6);
  Frames(2);
  EXPECT_EQ(TextOf(card + "QualityName"), "Now: Ultra");
  Click(card + "Tilt");
  EXPECT_EQ(keys::ControlType.Get(), 3);
  EXPECT_TRUE(Shown(card + "Tilt/Mark"));
  EXPECT_FALSE(Shown(card + "Wheel/Mark"));

  // Written behind the open settings, so the level checked after Open() can only come from the
  // store and not from the click above.
  keys::QualitySettings.Set(1);
  Open();  // the next visit
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
  EXPECT_TRUE(Get<AudioSource>("Music").mute);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
  Garage().SettingActive(true);
  EXPECT_FALSE(Get<Toggle>(card + "Music").isOn());
  EXPECT_FALSE(Get<Toggle>(card + "Sound").isOn());
  EXPECT_TRUE(Shown(card + "Tilt/Mark"));
  // Setting a switch to match the store could run its change handler and save a flipped value; the
  // key must still be 1.
  EXPECT_EQ(keys::MusicActive.Get(), 1);  // showing them stored nothing new
  Get<Toggle>(card + "Sound").setIsOn(true);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(GarageTest, ThePlayerIsToldOnceWhenProgressCannotBeSavedAndOnceWhenItCanAgain) {
  keys::FirstRun.Set(3);
  Open();
  // Lets the earlier writes finish, so that the writer does not hold the lock the test is about to
  // take.
  store.prefs.WaitForWriter();
  const Text& banner = Get<Text>("Messages/Banner/Message");
  sqlite3* other = nullptr;  // another program holding the save's write lock
  ASSERT_EQ(sqlite3_open(store.prefs.file().c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once, without waiting for a first write, so each attempt to
  // save fails from here until the ROLLBACK.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  keys::Coins.Set(10);
  store.prefs.Flush();
  // Sleeps for real time as well, because the writer works beside the frames and the game's clock
  // does not wait for it. It gives up after 600 rounds, at least six seconds, and then reports
  // whether the text came.
  auto framesUntil = [&](const std::string& text) {
    for (int i = 0; i < 600 && banner.text() != text; ++i) {
      engine.Tick(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return banner.text() == text;
  };
  EXPECT_TRUE(framesUntil("Progress can't be saved right now"));
  EXPECT_EQ(keys::Coins.Get(), 10);  // still in play
  // Releases the lock without having changed anything, so the waiting 10 coins can be written and
  // the second message shown.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(framesUntil("Progress is saved again"));
  store.prefs.WaitForWriter();
  Prefs reopened(store.prefs.file().parent_path());
  EXPECT_EQ(reopened.GetInt("Coins"), 10);
}

// The stored numbers all differ, so a row that read the wrong key would show. "Passed" must be the
// 12 of all passes and not the 5 different levels passed.
TEST_F(GarageTest, TheStatisticsShowTheTotals) {
  keys::FirstRun.Set(3);
  keys::TotalPassed.Set(12);
  keys::LevelNum.Set(6);
  keys::PassedLevels.Set(5);
  keys::TotalFailed.Set(4);
  keys::TotalCollisions.Set(9);
  keys::Levelxpup.Set(2);
  keys::LevelXP.Set(7);
  keys::LevelXPtoUp.Set(30);
  Open();
  Click("Menu/Sidebar/StatisticsButton");
  const std::string card = "Menu/Statistics/Card/";
  EXPECT_EQ(TextOf(card + "Passed"), "12");
  EXPECT_EQ(TextOf(card + "Unlocked"), "6");
  EXPECT_EQ(TextOf(card + "Failed"), "4");
  EXPECT_EQ(TextOf(card + "Collisions"), "9");
  EXPECT_EQ(TextOf(card + "Experience"), "Level 2  (7/30 xp)");
}

// "Levels unlocked" counts the levels the level list lets the player pick: "LevelNum" of them, and
// all thirty once the last one is completed (it then counts one more).
TEST_F(GarageTest, TheStatisticsCountTheLevelsThePlayerCanPick) {
  keys::FirstRun.Set(3);
  // The last pair is the case that needs care: 31 is stored after the final level, but there are
  // only thirty to pick.
  for (const auto& [levelNum, shown] : {std::pair{1, "1"}, {7, "7"}, {30, "30"}, {31, "30"}}) {
    keys::LevelNum.Set(levelNum);
    keys::PassedLevels.Set(levelNum - 1);
    Open();
    Click("Menu/Sidebar/StatisticsButton");
    EXPECT_EQ(TextOf("Menu/Statistics/Card/Unlocked"), shown) << levelNum;
  }
}

TEST_F(GarageTest, TheTurntableDriftsAndFollowsOneFingerUnlessTheLevelListIsOpen) {
  keys::FirstRun.Set(3);
  keys::firstgdpr.Set(4);
  Open();
  CameraMainMenu& turntable = Garage();
  Camera& camera = Get<Camera>("Camera");
  Input& input = engine.GetOrAddSubsystem<Input>();
  Frames(60);
  EXPECT_NEAR(turntable.x, 0.1f, 0.001f);  // the idle drift
  const float distance =
      glm::length(At("Camera").transform().position() - At("Car").transform().position());

  // Set well above 60, so that the cut made by the first movement can be seen.
  camera.fieldOfView = 75.0f;
  const glm::vec2 free{640.0f, 330.0f};  // above the car, away from every widget
  input.FingerDown(1, free);
  engine.Tick(kFrame);
  EXPECT_EQ(camera.fieldOfView, 75.0f);  // a finger that only touched changes nothing
  glm::vec2 finger = free;
  for (int i = 0; i < 40; ++i) {
    finger.x += 30.0f;  // clamped to 2 per frame
    input.FingerMoved(1, finger);
    engine.Tick(kFrame);
    if (i == 0) {
      // Checked on the first moved frame only, to tell the cut from the slow easing that follows.
      EXPECT_LT(camera.fieldOfView, 60.0f);  // cut to 60 at once, then eased toward 50
    }
  }
  EXPECT_NEAR(turntable.x, 10.0f, 0.5f);
  const float swiped = turntable.x;
  engine.Tick(kFrame);  // held still: the spin goes on
  EXPECT_FLOAT_EQ(turntable.x, swiped);
  input.FingerDown(2, free + glm::vec2(0, -100));  // two fingers act as none
  engine.Tick(kFrame);
  EXPECT_LT(turntable.x, swiped);
  input.FingerUp(2, free);
  input.FingerUp(1, finger);
  // Five seconds without a finger, long enough for both the turntable and the view to come back to
  // their idle values.
  Frames(300);  // the view widens back slowly
  EXPECT_NEAR(turntable.x, 0.1f, 0.01f);
  EXPECT_NEAR(camera.fieldOfView, 60.0f, 0.1f);
  // It circles the car at its distance.
  EXPECT_NEAR(glm::length(At("Camera").transform().position() - At("Car").transform().position()),
              distance, 0.01f);

  Click("Menu/Sidebar/LevelsButton");
  // The same kind of drag as before, 600 to the left in twenty moves, but with the level list open
  // it must leave the turntable at its idle value.
  input.FingerDown(1, {1000.0f, 330.0f});
  engine.Tick(kFrame);
  for (int i = 0; i < 20; ++i) {
    input.FingerMoved(1, {1000.0f - 30.0f * static_cast<float>(i + 1), 330.0f});
    engine.Tick(kFrame);
  }
  EXPECT_NEAR(turntable.x, 0.1f, 0.01f);
}

TEST_F(GarageTest, TheDeveloperShortcutsAnswerOnlyWithTheDeveloperSwitch) {
  keys::FirstRun.Set(3);
  keys::Coins.Set(10);
  Open();
  Input& input = engine.GetOrAddSubsystem<Input>();
  // Without the switch neither key may do anything: E would add coins and H would delete the save.
  for (KeyCode key : {KeyCode::E, KeyCode::H}) {
    input.Tap(key);
    engine.Tick(kFrame);
  }
  EXPECT_EQ(keys::Coins.Get(), 10);
  EXPECT_EQ(keys::FirstRun.Get(), 3);

  // The switch belongs to the application and not to this engine, so it is turned off again below
  // before other tests run.
  Application::setDeveloperMode(true);
  for (int i = 0; i < 2; ++i) {
    input.Tap(KeyCode::E);
    engine.Tick(kFrame);
  }
  // Each press adds 14,000: 10 + 2 * 14,000 = 28,010.
  EXPECT_EQ(keys::Coins.Get(), 28010);
  input.Tap(KeyCode::H);
  engine.Tick(kFrame);
  Application::setDeveloperMode(false);
  EXPECT_FALSE(store.prefs.HasKey("Coins"));
  EXPECT_THAT(log.lines, ::testing::Contains("all preferences deleted"));
  Open();  // the next visit is a first start
  EXPECT_EQ(keys::FirstRun.Get(), 3);
  EXPECT_EQ(keys::LevelNum.Get(), 1);
  // Waits until the writer is idle before the folder is searched for the copy.
  store.prefs.WaitForWriter();
  bool copyKept = false;
  for (const auto& entry : std::filesystem::directory_iterator(store.folder.path())) {
    copyKept |= entry.path().filename().string().starts_with("prefs.sqlite.wiped-");
  }
  EXPECT_TRUE(copyKept);

  // Escape opens and closes the exit panel for everyone, once the first start's consent is given
  // (a panel with no way back, which Escape leaves alone).
  input.Tap(KeyCode::Escape);
  engine.Tick(kFrame);
  EXPECT_FALSE(Shown("Menu/Exit"));
  // Accepting is the way past the consent panel; the Escape after it opens the exit panel that the
  // first one did not.
  Click("Menu/Consent/Accept");
  input.Tap(KeyCode::Escape);
  engine.Tick(kFrame);
  EXPECT_TRUE(Shown("Menu/Exit"));
  Click("Menu/Exit/Card/No");
  EXPECT_FALSE(Shown("Menu/Exit"));
}

// "Reset progress" in the settings asks first; confirmed, the garage opens again exactly as on a
// new save, and the old save is kept beside it.
TEST_F(GarageTest, ResetProgressAsksThenStartsAgainAndKeepsACopy) {
  Open();
  // The store is empty, so the consent panel is open and has to be accepted before the sidebar is
  // used.
  Click("Menu/Consent/Accept");
  keys::Coins.Set(5000);
  keys::LevelNum.Set(7);
  keys::carisBought.Set(3, 1);
  keys::Star.Set(0, 3);
  Click("Menu/Sidebar/SettingsButton");
  Click("Menu/Settings/Card/ResetProgress");
  ASSERT_TRUE(Shown("Menu/ResetProgress"));
  engine.Tick(kFrame);
  // The panel opened last comes first in the list, and it is the one that Escape closes. The
  // settings below it stay open.
  EXPECT_EQ(ModalPanels::Current()->Open().front(), &Get<FocusScope>("Menu/ResetProgress"));
  Input& input = engine.GetOrAddSubsystem<Input>();
  input.Tap(KeyCode::Escape);  // back cancels
  engine.Tick(kFrame);
  EXPECT_FALSE(Shown("Menu/ResetProgress"));
  EXPECT_TRUE(Shown("Menu/Settings"));
  EXPECT_EQ(keys::Coins.Get(), 5000);

  Click("Menu/Settings/Card/ResetProgress");
  Click("Menu/ResetProgress/Card/Reset");
  // Two frames for the garage to be loaded again. Its name does not change, so the closed settings
  // and the returned consent panel show that it is a new copy.
  engine.Tick(kFrame);
  engine.Tick(kFrame);
  EXPECT_EQ(engine.activeSceneName(), "Garage");
  EXPECT_FALSE(Shown("Menu/Settings"));
  EXPECT_TRUE(Shown("Menu/Consent"));  // as on the very first start
  EXPECT_EQ(keys::Coins.Get(), 0);
  EXPECT_EQ(keys::LevelNum.Get(), 1);
  EXPECT_EQ(keys::carisBought.Get(3), 0);
  EXPECT_EQ(keys::Star.Get(0), 0);
  EXPECT_EQ(TextOf("Menu/TopBar/Money"), "0 $");
  ASSERT_TRUE(FramesUntil(engine, [] {
    return keys::countshowinterstitial.Get(0) == 3 && !keys::Requestwebtextimg.Get().empty();
  }));
  EXPECT_TRUE(first_start::ValuesPresent());
  store.prefs.WaitForWriter();
  std::filesystem::path copy;
  for (const auto& entry : std::filesystem::directory_iterator(store.folder.path())) {
    if (entry.path().filename().string().starts_with("prefs.sqlite.wiped-")) copy = entry.path();
  }
  // Asserted, because copying from an empty path below would throw.
  ASSERT_FALSE(copy.empty());
  TempDir kept;
  // A store looks for "prefs.sqlite" in its folder, so the kept copy gets that name in a folder of
  // its own. This shows it is a whole save that can be opened again.
  std::filesystem::copy_file(copy, kept.path() / "prefs.sqlite");
  Prefs old(kept.path());
  EXPECT_EQ(old.GetInt("Coins"), 5000);
  EXPECT_EQ(old.GetInt("LevelNum"), 7);
}

// The settings' driving keys: a key pressed for an action takes its place (one another action had
// swaps), a key the game reads for something else is refused, Escape leaves the key as it was,
// "Reset keys" brings back W/A/S/D, and a level drives with what was chosen.
TEST_F(GarageTest, TheDrivingKeysAreChosenByPressingThemAndALevelDrivesWithThem) {
  Input& input = engine.GetOrAddSubsystem<Input>();
  keys::firstgdpr.Set(4);
  Open();
  const std::string panel = "Menu/DrivingKeys/Card/";
  const auto press = [&](KeyCode key) {
    input.Tap(key);
    engine.Tick(kFrame);
  };
  // Reads the four labels in the order forward, back, left, right, which the comparisons below
  // rely on.
  const auto shown = [&] {
    std::vector<std::string> labels;
    for (const char* action : {"Forward", "Back", "Left", "Right"})
      labels.push_back(TextOf(panel + action + "/Label"));
    return labels;
  };
  Click("Menu/Sidebar/SettingsButton");
  Click("Menu/Settings/Card/DrivingKeys");
  engine.Tick(kFrame);
  EXPECT_THAT(shown(), ElementsAre("W", "S", "A", "D"));

  Click(panel + "Forward");
  engine.Tick(kFrame);
  ASSERT_TRUE(Shown("Menu/KeyPrompt"));
  EXPECT_EQ(ModalPanels::Current()->Open().front(), &Get<FocusScope>("Menu/KeyPrompt"));
  EXPECT_EQ(TextOf("Menu/KeyPrompt/Card/Prompt"), "Press a key for Forward (Escape cancels)");
  press(KeyCode::C);
  // A refused key leaves the prompt open with the reason, so the player can press another one
  // straight away.
  EXPECT_TRUE(Shown("Menu/KeyPrompt"));
  EXPECT_EQ(TextOf("Menu/KeyPrompt/Card/Prompt"),
            "C already switches the camera: choose another key");
  press(KeyCode::Escape);
  EXPECT_FALSE(Shown("Menu/KeyPrompt"));
  EXPECT_TRUE(Shown("Menu/DrivingKeys"));  // back closed the prompt only
  EXPECT_THAT(shown(), ElementsAre("W", "S", "A", "D"));

  Click(panel + "Forward");
  engine.Tick(kFrame);
  press(KeyCode::I);
  EXPECT_FALSE(Shown("Menu/KeyPrompt"));
  Click(panel + "Left");
  engine.Tick(kFrame);
  press(KeyCode::I);
  EXPECT_THAT(shown(), ElementsAre("A", "S", "I", "D"));
  EXPECT_EQ(TextOf(panel + "Status"), "Forward now uses A");
  // Saved as the key's name, under the action's index: 0 is forward and 2 is left.
  EXPECT_EQ(keys::DriveKey.Get(0), "A");
  EXPECT_EQ(keys::DriveKey.Get(2), "I");

  // A level reads the saved keys: A drives forward, I steers left, W does nothing.
  Open("Game");
  Frames(30);
  input.KeyDown(KeyCode::A);
  input.KeyDown(KeyCode::I);
  // Held along with A, and still held after A is released: the vertical axis must then drop to 0,
  // which shows that the old key no longer drives.
  input.KeyDown(KeyCode::W);
  engine.Tick(kFrame);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
  input.KeyUp(KeyCode::A);
  input.KeyUp(KeyCode::I);
  engine.Tick(kFrame);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
  input.KeyUp(KeyCode::W);
  // The lot's help names them, forward, left, back, right.
  Open("Lot");
  EXPECT_EQ(TextOf("SandboxView/Hud/Help"),
            "Arrows or AISD walk, F gets in and out of the car\nArrows or AISD drive, Space "
            "brakes, R reverses");

  Open();
  Click("Menu/Sidebar/SettingsButton");
  Click("Menu/Settings/Card/DrivingKeys");
  engine.Tick(kFrame);
  EXPECT_THAT(shown(), ElementsAre("A", "S", "I", "D"));
  Click(panel + "ResetKeys");
  EXPECT_THAT(shown(), ElementsAre("W", "S", "A", "D"));
  // The labels could be reset alone, so the input's own keys are compared too.
  EXPECT_EQ(input.driveKeys(), kDefaultDriveKeys);
}

TEST_F(GarageTest, AFreshInstallAcceptsConsentAndThePlayButtonsLoadTheLevelScenes) {
  Open();
  EXPECT_EQ(keys::CarFuel.Get(), 100);
  EXPECT_TRUE(Shown("Menu/Consent"));
  Click("Menu/Consent/Accept");
  EXPECT_EQ(keys::firstgdpr.Get(), 4);
  for (const auto& [button, scene] :
       {std::pair{"Menu/Play", "Game"}, std::pair{"Menu/PlayDay", "Day_Scene"},
        std::pair{"Menu/WalkLot", "Lot"}}) {
    // Each round starts with a full tank, whatever the level of the round before has used.
    keys::CarFuel.Set(100);
    Open();
    Click(button);
    EXPECT_TRUE(Shown("Menu/Loading"));
    FramesUntilScene(scene);
    // The lot is left out because the level check belongs to the two level scenes.
    if (std::string(scene) != "Lot") {
      EXPECT_TRUE(Shown("Levels/Level0"));
    }
  }
}

TEST_F(GarageTest, TheLevelScenesFailedScreenSettingsAndAmbientSound) {
  for (const char* scene : {"Game", "Day_Scene"}) {
    SCOPED_TRACE(scene);
    // Clears what the previous scene's round stored, such as its quality choice, which would break
    // the check that nothing is chosen yet.
    store.prefs.DeleteAll();
    keys::FirstRun.Set(3);  // past its first start, and without the level's ambient sound
    keys::Coins.Set(250);
    keys::LevelXP.Set(7);
    keys::AudioActive.Set(1);
    keys::CarFuel.Set(100);
    Open(scene);
    EXPECT_FALSE(Get<AudioSource>("Street").isPlaying());  // "AmbientSound" absent
    EXPECT_TRUE(Shown("Hud"));                             // kept out of the garage only
    At("Hud/FailedMenu").SetActive(true);
    EXPECT_EQ(TextOf("Hud/FailedMenu/Money"), "Total Scores is : 250");
    EXPECT_EQ(TextOf("Hud/FailedMenu/Experience"), "LevelXP: 7");
    // The stored 1 means that sound is off, in the levels as in the garage.
    EXPECT_FALSE(Get<Toggle>("Hud/FailedMenu/Sound").isOn());
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    keys::AudioActive.Set(0);

    // The pause menu's settings: steering and quality by drop-down, stored apart from the garage's.
    keys::AmbientSound.Set(3);
    keys::QualitySettings.Set(2);
    // Moves the engine to a level that neither key asks for, so the scene itself must put the
    // right one in force.
    QualitySettings::SetQualityLevel(3, true);
    Open(scene);
    EXPECT_TRUE(Get<AudioSource>("Street").isPlaying());
    At("Controls/SettingsPanel").SetActive(true);
    engine.Tick(kFrame);
    auto& quality = Get<Dropdown>("Controls/SettingsPanel/Card/Quality");
    EXPECT_EQ(quality.options.size(), QualitySettings::names.size());
    // Nothing chosen here yet: the garage's stored choice, put in force at the scene's start.
    EXPECT_EQ(quality.value(), 1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_FALSE(store.prefs.HasKey("Quality"));
    EXPECT_FALSE(Get<Dropdown>("Controls/SettingsPanel/Card/Resolution").options.empty());
    quality.setValue(4);
    // This key counts from 0, unlike the garage's: entry 4 is stored as 4 and means level 4. The
    // garage's own key keeps its 2.
    EXPECT_EQ(keys::Quality.Get(), 4);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 4);
    EXPECT_EQ(keys::QualitySettings.Get(), 2);
    QualitySettings::SetQualityLevel(3, true);
    Open(scene);  // the next level shows and applies the choice
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 4);
    At("Controls/SettingsPanel").SetActive(true);
    engine.Tick(kFrame);
    EXPECT_EQ(Get<Dropdown>("Controls/SettingsPanel/Card/Quality").value(), 4);
    Click("Controls/SettingsPanel/Card/Arrows");
    EXPECT_EQ(keys::ControlType.Get(), 1);
    EXPECT_TRUE(Shown("Controls/SettingsPanel/Card/Arrows/Mark"));
  }
}

TEST_F(GarageTest, TheMenuCameraObjectSwitchesItselfOffInGarageScenesOnly) {
  Open();
  SceneObject& visitor = engine.CreateObject("Visitor");
  // Made through the registry by its name, so this test needs no header for the component.
  visitor.AddComponent(ComponentRegistry::Instance().Find("MenuCamera")->create());
  engine.Tick(kFrame);
  EXPECT_FALSE(visitor.activeSelf());
}

}  // namespace
