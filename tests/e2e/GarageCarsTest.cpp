/*
 * Plays the garage's car chooser, parts shop, upgrades and statistics end to end on the shipped
 * scenes, with clicks, keys and pad presses. The tests put coins and owned cars straight into a
 * real store in a temporary folder, open a scene so that it reads them, act through the widgets,
 * then compare the texts on screen, the car's parts and the saved keys. The fixture owns that
 * store and makes it the current one before a scene opens. Closing the store and opening it again
 * on the same folder stands in for a restart.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "garage/CarCatalogue.h"
#include "garage/CarColorLoader.h"
#include "garage/CarGarage.h"
#include "hud/CoinFormat.h"
#include "menu/CameraMainMenu.h"
#include "platform/car/CarController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "state/FirstStart.h"
#include "state/SavedKeys.h"
#include "support/FramesUntil.h"
#include "support/Journal.h"
#include "support/ScenePlay.h"
#include "support/TempDir.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The shipped garage on a real store that can be closed and opened again like a restart.
class GarageCarsTest : public ::testing::Test, public ScenePlay {
 protected:
  // Declared before the store, so it is destroyed after it: members go in reverse order, and the
  // store needs its folder until it is closed.
  TempDir folder;
  // Optional so that Restart can destroy the store and build a new one while the engine lives on.
  std::optional<Prefs> prefs;
  LogLines log;
  Engine engine{PARKING_ASSETS_DIR};

  GarageCarsTest() : ScenePlay(engine, {.framesAfterClick = 1}) {}

  // With these two values the garage opens past its first start and without the consent panel,
  // which would otherwise stand in the way of the clicks. A test that calls DeleteAll loses both
  // and has to set them again if it wants the same start.
  void SetUp() override {
    Restart();
    keys::FirstRun.Set(3);
    keys::firstgdpr.Set(4);
  }
  // The current store is a plain pointer into the fixture, so it is cleared before the fixture's
  // members are destroyed.
  void TearDown() override { Prefs::SetCurrent(nullptr); }

  // The order matters: the current pointer is cleared first so that it never points at a destroyed
  // store, and the old store is closed before a second one opens the same folder. What is read
  // afterwards can only have come from disk.
  void Restart() {
    Prefs::SetCurrent(nullptr);
    prefs.reset();
    prefs.emplace(folder.path());
    Prefs::SetCurrent(&*prefs);
  }
  void Coins(int32_t coins) { keys::Coins.Set(coins); }
  // Reads by the raw key name, which pins the names that saves on players' disks depend on.
  int32_t Saved(const std::string& key) const { return prefs->GetInt(key); }

  // What the car on screen is, read from its parts.
  MeshShape Body() const { return Get<MeshRenderer>("Car").mesh; }
  // One wheel stands for the set; the rims of the other wheels are not compared.
  MeshShape Rim() const { return Get<MeshRenderer>("Car/WheelFL").mesh; }
  MeshShape Spoiler() const { return Get<MeshRenderer>("Car/Spoiler").mesh; }
  Color Paint() const { return Material::Named("CarBody")->color(); }
  // Looks the index up with at(), so an index past the end throws instead of reading a stray
  // colour.
  Color Colour(int32_t index) const {
    return Get<CarColorLoader>("Car").colors.at(static_cast<size_t>(index));
  }
};

TEST_F(GarageCarsTest, ACarIsRefusedOneCoinShortAndBoughtWithItsPrice) {
  const CarModel& saloon = car_catalogue::Car(1);
  struct Case {
    int32_t coins;
    bool bought;
  };
  // The refused case runs first and the bought one last, because the checks after the loop read
  // what the last round left in the store.
  for (const Case c : {Case{saloon.price - 1, false}, Case{saloon.price, true}}) {
    SCOPED_TRACE(c.coins);
    // Also removes what SetUp stored and the previous round's purchase, so each round starts with
    // only the first car.
    prefs->DeleteAll();
    keys::FirstRun.Set(3);
    keys::firstgdpr.Set(4);
    Coins(c.coins);
    Open();
    EXPECT_EQ(TextOf("Menu/CarBar/Name"), "Hatchback");
    EXPECT_EQ(TextOf("Menu/CarBar/Status"), "Driving");
    EXPECT_FALSE(Shown("Menu/CarBar/Action"));
    Click("Menu/CarBar/Next");
    EXPECT_EQ(Body(), MeshShape::SaloonBody);  // on the turntable, on its own wheels
    for (int i = 0; i < 30; ++i) engine.Tick(kFrame);
    const glm::vec3 wheel = At("Car/WheelRL").transform().localPosition();
    EXPECT_NEAR(wheel.z, saloon.rearAxle, 0.05f);
    EXPECT_NEAR(wheel.x, -saloon.wheelX, 0.05f);
    EXPECT_EQ(TextOf("Menu/CarBar/Name"), "Saloon");
    EXPECT_EQ(TextOf("Menu/CarBar/Status"), FormatCoins(6000));
    EXPECT_EQ(TextOf("Menu/CarBar/Action/Label"), "Buy");
    Click("Menu/CarBar/Action");
    ASSERT_TRUE(Shown("Menu/BuyCar"));
    EXPECT_EQ(TextOf("Menu/BuyCar/Card/Title"), "Buy the Saloon for " + FormatCoins(6000) + "?");
    Click("Menu/BuyCar/Card/Buy");
    EXPECT_FALSE(Shown("Menu/BuyCar"));
    EXPECT_EQ(Shown("Menu/NotEnoughMoney"), !c.bought);
    // Refused, the balance stays at 5,999; bought, 6,000 - 6,000 leaves 0. A car that is owned is
    // stored as 3, one that is not reads as 0.
    EXPECT_EQ(keys::Coins.Get(), c.bought ? 0 : c.coins);
    EXPECT_EQ(Saved("Car1"), c.bought ? 3 : 0);
    EXPECT_EQ(car_garage::Selected(), c.bought ? 1 : 0);
    EXPECT_EQ(TextOf("Menu/CarBar/Status"), c.bought ? "Driving" : FormatCoins(6000));
    EXPECT_EQ(TextOf("Menu/TopBar/Money"), c.bought ? "0 $" : "5,999 $");
  }
  // The coins and the car reached the disk together.
  Restart();
  EXPECT_EQ(keys::Coins.Get(), 0);
  EXPECT_EQ(Saved("Car1"), 3);
  EXPECT_EQ(Saved("SelectedCar"), 1);
}

// Buys nothing: the pickup is made owned in the store, so only choosing it and carrying the choice
// into the other scenes is tested.
TEST_F(GarageCarsTest, TheCarChosenInTheGarageDrivesInEveryScene) {
  prefs->SetInt("Car2", 3);
  Open();
  // The chooser wraps round: from car 0 one step back is car 3 and the next is car 2, the pickup.
  Click("Menu/CarBar/Previous");
  Click("Menu/CarBar/Previous");
  EXPECT_EQ(TextOf("Menu/CarBar/Name"), "Pickup");
  EXPECT_EQ(TextOf("Menu/CarBar/Status"), "Owned");
  EXPECT_EQ(TextOf("Menu/CarBar/Action/Label"), "Drive");
  // Browsing alone does not change the selected car; the status says "Owned" until this click
  // makes it "Driving".
  Click("Menu/CarBar/Action");
  EXPECT_EQ(TextOf("Menu/CarBar/Status"), "Driving");
  EXPECT_EQ(car_garage::Selected(), 2);

  Click("Menu/Play");
  FramesUntil(engine, [&] { return engine.activeSceneName() == "Game"; });
  ASSERT_EQ(engine.activeSceneName(), "Game");
  const CarModel& pickup = car_catalogue::Car(2);
  for (const char* scene : {"Game", "Day_Scene", "Sandbox", "Lot"}) {
    SCOPED_TRACE(scene);
    // "Game" was already loaded by the Play button and is checked as the player reaches it; the
    // other scenes are opened directly.
    if (engine.activeSceneName() != scene) Open(scene);
    EXPECT_EQ(Body(), MeshShape::PickupBody);
    EXPECT_EQ(Get<Rigidbody>("Car").mass, pickup.mass);
    EXPECT_EQ(Get<BoxCollider>("Car/Body").size, pickup.lowerBody.size);
    EXPECT_EQ(Get<BoxCollider>("Car/Front").center, pickup.front.center);
    EXPECT_EQ(Get<CarController>("Car").tuning.motorTorque, pickup.tuning.motorTorque);
    // 0.38 / 0.33 is about 1.15, so the pickup's wheels are about 15 % larger than at scale 1.
    EXPECT_FLOAT_EQ(At("Car/WheelRL").transform().localScale().x, 0.38f / 0.33f);
  }
}

// Follows one purse through three purchases, then checks after a restart that each car still has
// its own colour, rims and spoiler.
TEST_F(GarageCarsTest, EachCarKeepsItsColourAndPartsAcrossARestart) {
  prefs->SetInt("Car1", 3);
  keys::CarColor.Set(0, 0);
  keys::CarColor.Set(1, 3);
  keys::carisBought.Set(0, 1);
  // The price of a colour, the alloy rims and the ducktail, 3400 in all. The colour leaves 1900,
  // the rims leave 1000 and the ducktail leaves 0, which the checks below follow.
  Coins(1500 + 900 + 1000);
  Open();
  EXPECT_EQ(Paint(), Colour(0));
  Click("Menu/CarBar/Next");
  EXPECT_EQ(Paint(), Colour(3));  // car 1 in its own colour
  // Needed before shopping: the parts are fitted to the car that drives, not to the one merely
  // shown on the turntable.
  Click("Menu/CarBar/Action");    // drive it

  // Paint car 1 in colour 2 and fit alloy rims and a ducktail.
  Click("Menu/Sidebar/ColoursButton");
  Click("Menu/Colours/Card/Colour2");
  Click("Menu/BuyColour/Card/Buy");
  EXPECT_EQ(keys::CarColor.Get(1), 2);
  Click("Menu/Colours/Card/Close");
  Click("Menu/CarBar/Parts");
  ASSERT_TRUE(Shown("Menu/Parts"));
  EXPECT_EQ(TextOf("Menu/Parts/Card/Ring0/Status"), "Fitted");
  EXPECT_EQ(TextOf("Menu/Parts/Card/Ring1/Status"), FormatCoins(900));
  EXPECT_EQ(TextOf("Menu/Parts/Card/Coins"), FormatCoins(1900));
  Click("Menu/Parts/Card/Ring1");
  EXPECT_EQ(TextOf("Menu/BuyPart/Card/Title"), "Buy the Alloy rims for " + FormatCoins(900) + "?");
  Click("Menu/BuyPart/Card/Buy");
  Click("Menu/Parts/Card/Spoiler1");
  Click("Menu/BuyPart/Card/Buy");
  EXPECT_EQ(keys::Coins.Get(), 0);
  EXPECT_EQ(TextOf("Menu/Parts/Card/Ring1/Status"), "Fitted");
  // Buying a part fits it in place of the old one, which stays owned and can be fitted again.
  EXPECT_EQ(TextOf("Menu/Parts/Card/Ring0/Status"), "Owned");
  EXPECT_EQ(Rim(), MeshShape::AlloyWheel);
  EXPECT_EQ(Spoiler(), MeshShape::DucktailSpoiler);
  // One coin short of the wing: refused like the colour shop, nothing fitted.
  Click("Menu/Parts/Card/Spoiler2");
  // The balance is already 0 here, so the part is offered but cannot be paid for.
  Click("Menu/BuyPart/Card/Buy");
  EXPECT_TRUE(Shown("Menu/NotEnoughMoney"));
  EXPECT_EQ(Spoiler(), MeshShape::DucktailSpoiler);
  Click("Menu/NotEnoughMoney/Card/OK");
  // Fitting an owned part again is free.
  Click("Menu/Parts/Card/Ring0");
  // Goes away from the alloy rims and back to them with no coins left, so a shop that charged
  // again would show its purchase panel or refuse.
  Click("Menu/Parts/Card/Ring1");
  EXPECT_FALSE(Shown("Menu/BuyPart"));
  EXPECT_EQ(Rim(), MeshShape::AlloyWheel);
  Click("Menu/Parts/Card/Close");

  // Gives the last changes a frame to be saved before the store is closed.
  engine.Tick(kFrame);
  Restart();
  Open();
  EXPECT_EQ(Body(), MeshShape::SaloonBody);  // the car that drives
  EXPECT_EQ(Paint(), Colour(2));
  EXPECT_EQ(Rim(), MeshShape::AlloyWheel);
  EXPECT_EQ(Spoiler(), MeshShape::DucktailSpoiler);
  Click("Menu/CarBar/Previous");  // car 0 kept its own
  EXPECT_EQ(Body(), MeshShape::CarBody);
  EXPECT_EQ(Paint(), Colour(0));
  EXPECT_EQ(Rim(), MeshShape::Wheel);
  EXPECT_EQ(Spoiler(), MeshShape::LipSpoiler);
  // And the level scene paints the car that drives in its colour, not the prefab's red.
  Open("Game");
  // The turntable last showed car 0, yet the level uses car 1: the scene goes by the selected car
  // and not by the one looked at last.
  EXPECT_EQ(Paint(), Colour(2));
  EXPECT_EQ(Rim(), MeshShape::AlloyWheel);
}

// The brakes of car 0 are taken from step 0 to step 3, with the last step first refused and then
// paid exactly.
TEST_F(GarageCarsTest, UpgradesAreBoughtStepByStepUpToTheTopStep) {
  // The index is the step the car has now, so entry 0 is the price of step 1 (800) and entry 2
  // that of step 3 (3500).
  const int32_t prices[] = {car_catalogue::UpgradePrice(UpgradeKind::Brakes, 0),
                            car_catalogue::UpgradePrice(UpgradeKind::Brakes, 1),
                            car_catalogue::UpgradePrice(UpgradeKind::Brakes, 2)};
  // Enough for the first two steps, after which 3499 coins are left, one short of the third.
  Coins(prices[0] + prices[1] + prices[2] - 1);
  Open();
  Click("Menu/CarBar/Upgrades");
  ASSERT_TRUE(Shown("Menu/Upgrades"));
  // Kept as text to show that the figure on screen moves with the upgrade, whatever its wording.
  const std::string before = TextOf("Menu/Upgrades/Card/Braking");
  EXPECT_EQ(TextOf("Menu/Upgrades/Card/BrakesStep"), "Step 0 of 3");
  EXPECT_EQ(TextOf("Menu/Upgrades/Card/Brakes/Label"), FormatCoins(800));
  for (int step = 0; step < 2; ++step) {
    Click("Menu/Upgrades/Card/Brakes");
    Click("Menu/BuyUpgrade/Card/Buy");
  }
  EXPECT_EQ(Saved("UpgradeBrakes0"), 2);
  EXPECT_EQ(TextOf("Menu/Upgrades/Card/BrakesStep"), "Step 2 of 3");
  EXPECT_NE(TextOf("Menu/Upgrades/Card/Braking"), before);
  // Compares the car in the scene with the catalogue's own tuning, so the upgrade must reach the
  // controller and not just the screen.
  EXPECT_GT(Get<CarController>("Car").tuning.brakeTorque, car_catalogue::Car(0).tuning.brakeTorque);
  // The last step, one coin short.
  Click("Menu/Upgrades/Card/Brakes");
  EXPECT_EQ(TextOf("Menu/BuyUpgrade/Card/Title"),
            "Buy Brakes step 3 for " + FormatCoins(3500) + "?");
  Click("Menu/BuyUpgrade/Card/Buy");
  EXPECT_TRUE(Shown("Menu/NotEnoughMoney"));
  EXPECT_EQ(Saved("UpgradeBrakes0"), 2);
  Click("Menu/NotEnoughMoney/Card/OK");
  // Sets the balance to exactly the last price, so the purchase must bring it to 0.
  Coins(prices[2]);
  Click("Menu/Upgrades/Card/Brakes");
  Click("Menu/BuyUpgrade/Card/Buy");
  EXPECT_EQ(Saved("UpgradeBrakes0"), 3);
  EXPECT_EQ(TextOf("Menu/Upgrades/Card/Brakes/Label"), "Top step");
  Click("Menu/Upgrades/Card/Brakes");  // nothing more to sell
  EXPECT_FALSE(Shown("Menu/BuyUpgrade"));
  EXPECT_EQ(keys::Coins.Get(), 0);
}

TEST_F(GarageCarsTest, StatisticsShowTheFiguresOfTheCarThatDrives) {
  prefs->SetInt("Car3", 3);
  prefs->SetInt("SelectedCar", 3);
  Open();
  Click("Menu/Sidebar/StatisticsButton");
  // No upgrades are stored, so the catalogue's plain tuning gives the expected texts. They come
  // from the same functions as the catalogue's figures; the speed is the one figure written out
  // here.
  const car_catalogue::FigureTexts van = car_catalogue::Describe(
      car_catalogue::FiguresOf(car_catalogue::Car(3), car_catalogue::Car(3).tuning));
  EXPECT_EQ(TextOf("Menu/Statistics/Card/CarName"), "Van");
  EXPECT_EQ(TextOf("Menu/Statistics/Card/Speed"), "18 km/h");
  EXPECT_EQ(TextOf("Menu/Statistics/Card/Acceleration"), van.acceleration);
  EXPECT_EQ(TextOf("Menu/Statistics/Card/Braking"), van.braking);
  EXPECT_EQ(TextOf("Menu/Statistics/Card/Passed"), "0");
}

// The car, part and upgrade screens from the keys and the pad alone.
TEST_F(GarageCarsTest, TheCarScreensAnswerTheKeysAndThePad) {
  Input& input = engine.GetOrAddSubsystem<Input>();
  UiSystem& ui = engine.GetOrAddSubsystem<UiSystem>();
  // Lets two frames pass after a press, so the checks read the state once the frame that took the
  // press is over.
  auto frames = [&] {
    engine.Tick(kFrame);
    engine.Tick(kFrame);
  };
  auto key = [&](KeyCode code) {
    input.Tap(code);
    frames();
  };
  // The button is held for one whole frame and then released, so the game sees both a press and a
  // release and a second call counts as a new press.
  auto back = [&] {
    input.SetGamepadButton(GamepadButton::East, true);
    engine.Tick(kFrame);
    input.SetGamepadButton(GamepadButton::East, false);
    frames();
  };
  // Returns a text even when nothing has the focus, so a failed comparison says so instead of
  // reading through null.
  auto focused = [&] {
    const Selectable* widget = ui.focus().focused();
    return widget ? widget->sceneObject().path() : std::string("(nothing)");
  };
  Open();
  key(KeyCode::DownArrow);  // brings up the ring on "Play"
  key(KeyCode::LeftArrow);
  // Asserted, because the presses that follow make sense only from this widget.
  ASSERT_EQ(focused(), "Menu/CarBar/Next");
  key(KeyCode::Return);
  EXPECT_EQ(TextOf("Menu/CarBar/Name"), "Saloon");
  key(KeyCode::LeftArrow);
  EXPECT_EQ(focused(), "Menu/CarBar/Upgrades");
  key(KeyCode::LeftArrow);
  EXPECT_EQ(focused(), "Menu/CarBar/Action");  // "Buy", shown for a car not owned
  key(KeyCode::LeftArrow);
  ASSERT_EQ(focused(), "Menu/CarBar/Parts");
  key(KeyCode::Return);
  ASSERT_TRUE(Shown("Menu/Parts"));
  // The turntable showed the saloon a moment ago; opening the parts brings back car 0.
  EXPECT_EQ(Body(), MeshShape::CarBody);  // the parts are for the car that drives
  EXPECT_EQ(focused(), "Menu/Parts/Card/Ring0");
  key(KeyCode::RightArrow);
  EXPECT_EQ(focused(), "Menu/Parts/Card/Ring1");
  key(KeyCode::Return);
  ASSERT_TRUE(Shown("Menu/BuyPart"));
  EXPECT_EQ(focused(), "Menu/BuyPart/Card/Buy");
  back();
  EXPECT_FALSE(Shown("Menu/BuyPart"));
  // Closing a panel hands the focus back to the widget that opened it, so the player goes on from
  // the same place.
  EXPECT_EQ(focused(), "Menu/Parts/Card/Ring1");
  back();
  EXPECT_FALSE(Shown("Menu/Parts"));
}

TEST_F(GarageCarsTest, ADragThatBeginsOnTheCarChooserLeavesTheTurntableAlone) {
  Open();
  Input& input = engine.GetOrAddSubsystem<Input>();
  const CameraMainMenu& turntable = Get<CameraMainMenu>("Camera");
  // One second of idling first, so the value compared below has settled and would not move by
  // itself.
  for (int i = 0; i < 60; ++i) engine.Tick(kFrame);
  const float drift = turntable.x;
  // The middle of the "Next" button: {0.5, 0.5} is half its width and half its height.
  glm::vec2 finger = Get<RectTransform>("Menu/CarBar/Next").placed().At({0.5f, 0.5f});
  input.FingerDown(1, finger);
  for (int i = 0; i < 20; ++i) {
    // Twenty moves of 30 make 600 in all, far outside the button, so what counts is where the
    // finger went down and not where it is now.
    finger.x -= 30.0f;
    input.FingerMoved(1, finger);
    engine.Tick(kFrame);
  }
  EXPECT_NEAR(turntable.x, drift, 0.001f);
  input.FingerUp(1, finger);
}

// The car's colour loader and the garage's colour shop hold the same colours under the same
// indexes, so that a colour bought in the shop is the colour the car wears in the levels.
TEST_F(GarageCarsTest, TheColourLoaderPaintsFromTheShopsColours) {
  Open();
  EXPECT_EQ(Get<CarColorLoader>("Car").colors,
            Get<CameraMainMenu>("Camera").carsettings.carchangecolor);
}

// The first-start values must not depend on passing through the garage: here a level is the first
// scene a bare store sees.
TEST_F(GarageCarsTest, ALevelSceneOpenedFirstGetsTheFirstStartValuesAndTheFirstCar) {
  prefs->DeleteAll();
  Open("Game");
  EXPECT_TRUE(first_start::ValuesPresent());
  EXPECT_EQ(keys::LevelNum.Get(), 1);
  EXPECT_EQ(keys::carisBought0.Get(), 1);
  EXPECT_EQ(keys::Car.Get(0), 3);
  EXPECT_EQ(Body(), MeshShape::CarBody);
}

}  // namespace
