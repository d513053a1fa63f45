#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/ParkingManager.h"
#include "manager/Gamemanager.h"
#include "menu/ModalPanels.h"
#include "platform/adsdk/AdSdk.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "state/SavedKeys.h"
#include "support/FramesUntil.h"
#include "support/Journal.h"
#include "support/PlayerControls.h"
#include "support/ScenePlay.h"
#include "support/StoreFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The ways a player says "back".
enum class Back { Escape, PadStart, PadB };

const char* NameOf(Back back) {
  switch (back) {
    case Back::Escape:
      return "Escape";
    case Back::PadStart:
      return "pad Start";
    case Back::PadB:
      return "pad B";
  }
  return "";
}

// The shipped scenes' modal panels: one stack per scene, closed from the top by "back", game time
// running exactly while none is open and the focus on the top one. Every frame these tests run
// checks that rule.
class PanelStackTest : public ::testing::Test, public ScenePlay {
 protected:
  TemporaryStore store;
  LogLines quiet;
  Engine engine{PARKING_ASSETS_DIR};
  Input& input = engine.GetOrAddSubsystem<Input>();
  UiSystem& ui = engine.GetOrAddSubsystem<UiSystem>();

  PanelStackTest() : ScenePlay(engine, {.framesAfterSwitch = 30, .missingIsHidden = true}) {}

  void SetUp() override {
    keys::firstgdpr.Set(4);  // consent given: the garage opens on its menu
    keys::CarFuel.Set(100);
    keys::LevelID.Set(0);
  }
  void Load(const std::string& scene) {
    ASSERT_TRUE(engine.LoadSceneNow(scene));
    Frames(30);
  }
  void Frames(int count) override {
    for (int i = 0; i < count; ++i) {
      engine.Tick(kFrame);
      ExpectTheRulesHold();
    }
  }
  // Game time runs exactly while no panel is open (where the scene's panels hold it), and the
  // focus, when there is one, is inside the top panel.
  void ExpectTheRulesHold() {
    ModalPanels* panels = ModalPanels::Current();
    if (!panels) return;
    const std::vector<FocusScope*>& open = panels->Open();
    if (panels->holdsGameTime) {
      ASSERT_EQ(Time::timeScale(), open.empty() ? 1.0f : 0.0f) << OpenNames();
    }
    const Selectable* focus = ui.focus().focused();
    if (open.empty() || !focus) return;
    const SceneObject& top = open.front()->sceneObject();
    bool inside = false;
    for (const SceneObject* at = &focus->sceneObject(); at; at = at->parent()) {
      inside = inside || at == &top;
    }
    ASSERT_TRUE(inside) << focus->sceneObject().path() << " outside " << top.path();
  }
  std::string OpenNames() const {
    std::string names;
    for (const FocusScope* scope : ModalPanels::Current()->Open()) {
      names += scope->sceneObject().path() + " ";
    }
    return names;
  }
  std::vector<std::string> Open() const {
    std::vector<std::string> paths;
    if (ModalPanels* panels = ModalPanels::Current()) {
      for (const FocusScope* scope : panels->Open()) paths.push_back(scope->sceneObject().path());
    }
    return paths;
  }
  void Press(Back back) {
    switch (back) {
      case Back::Escape:
        Key(KeyCode::Escape);
        break;
      case Back::PadStart:
        Pad(GamepadButton::Start);
        break;
      case Back::PadB:
        Pad(GamepadButton::East);
        break;
    }
  }
  void Tap(const std::string& path) {
    const glm::vec2 at = PlayerControls::PointOn(engine, path);
    input.FingerDown(5, at);
    Frames(1);
    input.FingerUp(5, at);
    Frames(2);
  }
};

using Paths = std::vector<std::string>;
constexpr Back kBacks[] = {Back::Escape, Back::PadStart, Back::PadB};

// Back in the fuel shop closes the shop, whether it came over driving or from the pause screen:
// never the pause screen behind it, never a panel left over driving.
TEST_F(PanelStackTest, BackInTheLevelsFuelShopClosesItAndDrivingGoesOn) {
  keys::CarFuel.Set(40);  // "+ Fuel" shows; F presses it
  Load("Game");
  for (Back back : kBacks) {
    SCOPED_TRACE(NameOf(back));
    Key(KeyCode::F);  // no can: the fuel shop
    ASSERT_EQ(Open(), Paths{"Controls/FuelShop"});
    EXPECT_EQ(Focused(), "Controls/FuelShop/HalfTank");
    Press(back);
    EXPECT_EQ(Open(), Paths{});
    EXPECT_FALSE(Shown("Controls/PauseScreen"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);

    Key(KeyCode::Escape);
    ASSERT_EQ(Open(), Paths{"Controls/PauseScreen"});
    Tap("Controls/PauseScreen/Fuel");
    ASSERT_EQ(Open(), Paths{"Controls/FuelShop"});
    Press(back);
    EXPECT_EQ(Open(), Paths{});
  }
}

// Back on the pause screen resumes; on the level list opened from it, back returns to the pause
// screen, with the focus where it was.
TEST_F(PanelStackTest, BackClosesTheTopPanelDownToDriving) {
  Load("Game");
  for (Back back : kBacks) {
    SCOPED_TRACE(NameOf(back));
    Press(back);
    ASSERT_EQ(Open(), Paths{"Controls/PauseScreen"});
    EXPECT_EQ(Focused(), "Controls/PauseScreen/Resume");
    Key(KeyCode::DownArrow);  // shows the ring
    Key(KeyCode::UpArrow);
    Key(KeyCode::LeftArrow);
    Key(KeyCode::LeftArrow);
    ASSERT_EQ(Focused(), "Controls/PauseScreen/Levels");
    Key(KeyCode::Return);
    ASSERT_EQ(Open(), (Paths{"Controls/LevelsPanel", "Controls/PauseScreen"}));
    Press(back);
    ASSERT_EQ(Open(), Paths{"Controls/PauseScreen"});
    EXPECT_EQ(Focused(), "Controls/PauseScreen/Levels");
    Press(back);
    EXPECT_EQ(Open(), Paths{});
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  }
}

// The settings and "How to park" from the pause screen close back to it as well.
TEST_F(PanelStackTest, PanelsOpenedFromThePauseScreenCloseBackToIt) {
  Load("Game");
  for (const char* button : {"Settings", "HowToPark"}) {
    SCOPED_TRACE(button);
    Key(KeyCode::Escape);
    Tap(std::string("Controls/PauseScreen/") + button);
    ASSERT_EQ(Open().size(), 2u);
    EXPECT_EQ(Open().back(), "Controls/PauseScreen");
    Key(KeyCode::Escape);
    EXPECT_EQ(Open(), Paths{"Controls/PauseScreen"});
    Key(KeyCode::Escape);
    EXPECT_EQ(Open(), Paths{});
  }
}

// The finish and failure screens are panels too: they hold the game, and back neither pauses
// behind them nor closes them (they have no way back but their buttons).
TEST_F(PanelStackTest, TheFinishAndFailureScreensHoldTheGameAndBackLeavesThemUp) {
  Load("Game");
  engine.FindWithTag("Manager")->GetComponent<ParkingManager>()->TimeFailed();
  Frames(2);
  for (Back back : kBacks) {
    SCOPED_TRACE(NameOf(back));
    ASSERT_FALSE(Open().empty());
    ASSERT_EQ(Open().back(), "Hud/FailedMenu");  // under the level's advert, if one came
    EXPECT_FALSE(Shown("Controls/PauseScreen"));
    Press(back);
    Frames(10);
  }
  EXPECT_EQ(Open().back(), "Hud/FailedMenu");
  EXPECT_FALSE(Shown("Controls/PauseScreen"));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

// In the garage back closes the open panel; with none open it asks whether to quit, as before,
// and back on that question says no.
TEST_F(PanelStackTest, BackInTheGarageClosesItsPanelsBeforeItAsksToQuit) {
  Load("Garage");
  for (const char* button : {"LevelsButton", "ColoursButton", "SettingsButton", "StatisticsButton",
                             "DailyRewardButton"}) {
    for (Back back : kBacks) {
      SCOPED_TRACE(std::string(button) + ", " + NameOf(back));
      Tap(std::string("Menu/Sidebar/") + button);
      ASSERT_EQ(Open().size(), 1u);
      Press(back);
      EXPECT_EQ(Open(), Paths{});
      EXPECT_FALSE(Shown("Menu/Exit"));
    }
  }
  Key(KeyCode::Escape);
  EXPECT_EQ(Open(), Paths{"Menu/Exit"});
  Pad(GamepadButton::East);
  EXPECT_EQ(Open(), Paths{});
  Pad(GamepadButton::Start);
  EXPECT_EQ(Open(), Paths{"Menu/Exit"});
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);  // the garage's panels hold no game time
  Key(KeyCode::Escape);

  // Behind the loading screen of a level on its way, back asks nothing.
  Tap("Menu/Play");
  Key(KeyCode::Escape);
  EXPECT_EQ(Open(), Paths{});
}

// An advert card closes by Escape, Enter or pad B as by its X, once it may be closed; before
// that, back does nothing under it (no pause screen opens behind an advert).
TEST_F(PanelStackTest, AClosableAdvertCardClosesByBackOrEnter) {
  Load("Game");
  AdSdk& ads = AdSdk::Get();
  for (KeyCode key : {KeyCode::Escape, KeyCode::Return, KeyCode::None}) {
    SCOPED_TRACE(static_cast<int>(key));
    ASSERT_TRUE(FramesUntil(engine, [&] { return ads.IsInterstitialReady(); }));
    ads.ShowInterstitial();
    Frames(1);
    ASSERT_EQ(Open(), Paths{"HouseAds/Interstitial"});
    Key(KeyCode::Escape);
    EXPECT_EQ(Open(), Paths{"HouseAds/Interstitial"});
    ASSERT_TRUE(FramesUntil(engine, [&] { return ads.canCloseInterstitial(); }));
    Frames(2);
    if (key == KeyCode::None) {
      Pad(GamepadButton::East);
    } else {
      Key(key);
    }
    EXPECT_FALSE(ads.interstitialShowing());
    EXPECT_EQ(Open(), Paths{});
    ads.LoadInterstitial();
  }
}

TEST_F(PanelStackTest, TheRewardedVideoCardClosesByBackOrEnter) {
  Load("Garage");
  AdSdk& ads = AdSdk::Get();
  for (KeyCode key : {KeyCode::Escape, KeyCode::Return, KeyCode::None}) {
    SCOPED_TRACE(static_cast<int>(key));
    ASSERT_TRUE(FramesUntil(engine, [&] { return ads.IsRewardedVideoAvailable(); }));
    ads.ShowRewardedVideo();
    Frames(2);
    ASSERT_EQ(Open(), Paths{"HouseAds/RewardedVideo"});
    if (key == KeyCode::None) {
      Pad(GamepadButton::East);
    } else {
      Key(key);
    }
    EXPECT_FALSE(ads.rewardedVideoShowing());
    EXPECT_EQ(Open(), Paths{});
    EXPECT_FALSE(Shown("Menu/Exit"));
  }
}

// The walking lot pauses by Escape, pad Start or its pause button, resumes the same ways, and
// leads back to the garage by keys, pad or touch.
TEST_F(PanelStackTest, TheWalkingLotHasAPauseScreenWithAWayBackToTheGarage) {
  Load("Lot");
  for (Back back : kBacks) {
    SCOPED_TRACE(NameOf(back));
    Press(back);
    ASSERT_EQ(Open(), Paths{"LotHud/PauseScreen"});
    EXPECT_EQ(Focused(), "LotHud/PauseScreen/Resume");
    Press(back);
    EXPECT_EQ(Open(), Paths{});
  }
  Tap("LotHud/PauseButton");
  ASSERT_EQ(Open(), Paths{"LotHud/PauseScreen"});
  Tap("LotHud/PauseScreen/Resume");
  EXPECT_EQ(Open(), Paths{});
  // The walker starts at the car's door: F gets in, but not under the pause screen.
  Key(KeyCode::Escape);
  Key(KeyCode::F);
  EXPECT_TRUE(Shown("Player"));
  Key(KeyCode::Escape);
  Key(KeyCode::F);
  EXPECT_FALSE(Shown("Player"));
  Key(KeyCode::F);
  ASSERT_TRUE(Shown("Player"));
  Key(KeyCode::Return);  // playing: Enter presses nothing
  EXPECT_EQ(Open(), Paths{});

  Key(KeyCode::Escape);
  Key(KeyCode::Return);  // "Resume", the first widget, at once
  EXPECT_EQ(Open(), Paths{});
  Pad(GamepadButton::Start);
  Key(KeyCode::LeftArrow);  // shows the ring
  Key(KeyCode::LeftArrow);
  ASSERT_EQ(Focused(), "LotHud/PauseScreen/Garage");
  Pad(GamepadButton::South);
  FramesUntilScene("Garage");

  Load("Lot");
  Tap("LotHud/PauseButton");
  Tap("LotHud/PauseScreen/Garage");
  FramesUntilScene("Garage");
}

// Status messages are drawn over every panel of the garage and both level scenes.
TEST_F(PanelStackTest, StatusMessagesAreDrawnAboveEveryPanel) {
  for (const char* scene : {"Garage", "Game", "Day_Scene"}) {
    SCOPED_TRACE(scene);
    Load(scene);
    const SceneObject* banner = engine.Find("Messages/Banner");
    ASSERT_TRUE(banner);
    std::vector<const SceneObject*> panels;
    const auto collect = [&](auto&& self, const SceneObject& object) -> void {
      const FocusScope* scope = object.GetComponent<FocusScope>();
      if (scope && scope->modal) panels.push_back(&object);
      for (size_t i = 0; i < object.childCount(); ++i) self(self, *object.child(i));
    };
    for (size_t i = 0; i < engine.rootCount(); ++i) collect(collect, *engine.root(i));
    EXPECT_GE(panels.size(), 5u);
    for (const SceneObject* panel : panels) {
      EXPECT_TRUE(ui.DrawnAbove(*banner, *panel)) << panel->path();
    }
  }
}

// The message of a refused purchase in the fuel shop shows while the shop stays open over it.
TEST_F(PanelStackTest, AFuelShopMessageShowsOverTheShop) {
  keys::CarFuel.Set(40);
  Load("Game");
  keys::Coins.Set(0);
  Key(KeyCode::F);
  ASSERT_EQ(Open(), Paths{"Controls/FuelShop"});
  Key(KeyCode::Return);  // half a tank, with no money
  Frames(40);
  EXPECT_EQ(engine.Find("Messages/Banner/Message")->GetComponent<Text>()->text(),
            "There is not \n enough money");
  EXPECT_GT(engine.Find("Messages/Banner")->GetComponent<CanvasGroup>()->alpha, 0.9f);
  EXPECT_EQ(Open(), Paths{"Controls/FuelShop"});
  EXPECT_TRUE(ui.DrawnAbove(*engine.Find("Messages/Banner"), *engine.Find("Controls/FuelShop")));
}

}  // namespace
