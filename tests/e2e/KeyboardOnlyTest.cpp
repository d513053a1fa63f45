#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "level/ParkingManager.h"
#include "manager/Gamemanager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "state/SavedKeys.h"
#include "support/FramesUntil.h"
#include "support/Journal.h"
#include "support/LevelDriver.h"
#include "support/ScenePlay.h"
#include "support/StoreFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The whole game played through the keyboard and the gamepad only: never a pointer event.
class KeyboardOnlyTest : public ::testing::Test, public ScenePlay {
 protected:
  TemporaryStore store;
  LogLines quiet;
  Engine engine{PARKING_ASSETS_DIR};
  Input& input = engine.GetOrAddSubsystem<Input>();
  UiSystem& ui = engine.GetOrAddSubsystem<UiSystem>();

  KeyboardOnlyTest() : ScenePlay(engine, {.framesAfterSwitch = 30, .missingIsHidden = true}) {}

  // Presses the widget at `path` from the keys: the first arrow only brings up the ring.
  void PressWithKeys(const std::string& path) {
    if (!ui.focus().shown()) Key(KeyCode::DownArrow);
    ASSERT_EQ(Focused(), path);
    Key(KeyCode::Return);
  }
  ParkingManager& Attempt() const {
    return *engine.FindWithTag("Manager")->GetComponent<ParkingManager>();
  }
  // The advert that a level's end may bring closes from the keys once it may be closed.
  void CloseAdvertIfShown() {
    const std::string card = "HouseAds/Interstitial";
    if (!Shown(card)) return;
    Frames(200);
    if (!ui.focus().shown()) Key(KeyCode::DownArrow);
    ASSERT_EQ(Focused(), card + "/Close");
    Key(KeyCode::Return);
    ASSERT_FALSE(Shown(card));
  }
};

// A keyboard or pad player's first press works on every screen: Enter, Space and pad A press the
// panel's first widget at once, without an arrow first, and the ring still waits for an arrow.
TEST_F(KeyboardOnlyTest, TheFirstPressOnEveryScreenPressesItsFirstWidget) {
  ASSERT_TRUE(engine.LoadSceneNow("Garage"));
  Frames(30);
  ASSERT_TRUE(Shown("Menu/Consent"));
  Key(KeyCode::Return);
  EXPECT_EQ(keys::firstgdpr.Get(), 4);
  EXPECT_FALSE(Shown("Menu/Consent"));
  EXPECT_FALSE(ui.focus().shown());

  ASSERT_EQ(Focused(), "Menu/Play");
  Key(KeyCode::Space);
  FramesUntilScene("Game");

  Key(KeyCode::Escape);
  ASSERT_TRUE(Shown("Controls/PauseScreen"));
  Pad(GamepadButton::South);
  EXPECT_FALSE(Shown("Controls/PauseScreen"));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(ui.focus().shown());
}

TEST_F(KeyboardOnlyTest, FromTheFirstScreenThroughALevelAndItsMenus) {
  ASSERT_TRUE(engine.LoadSceneNow("Garage"));
  Frames(30);
  ASSERT_TRUE(Shown("Menu/Consent"));
  PressWithKeys("Menu/Consent/Accept");
  EXPECT_EQ(keys::firstgdpr.Get(), 4);
  EXPECT_FALSE(Shown("Menu/Consent"));

  // The garage's first widget is "Play": the dusk level scene.
  PressWithKeys("Menu/Play");
  FramesUntilScene("Game");

  // Pause with Escape, resume with Enter on the focused "Resume"; then with the pad's Start and B.
  Key(KeyCode::Escape);
  ASSERT_TRUE(Shown("Controls/PauseScreen"));
  PressWithKeys("Controls/PauseScreen/Resume");
  EXPECT_FALSE(Shown("Controls/PauseScreen"));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  Pad(GamepadButton::Start);
  ASSERT_TRUE(Shown("Controls/PauseScreen"));
  Pad(GamepadButton::East);
  EXPECT_FALSE(Shown("Controls/PauseScreen"));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);

  // The fuel shop from the pause screen: buy half a tank, close it with B.
  Gamemanager::Instance->fuelSystem.TotalFuel = 40;  // the tank as driven so far
  keys::Coins.Set(300);
  Key(KeyCode::Escape);
  if (!ui.focus().shown()) Key(KeyCode::DownArrow);
  ASSERT_EQ(Focused(), "Controls/PauseScreen/Resume");
  Key(KeyCode::UpArrow);  // the row above the right-hand "Resume": "Settings", then left
  EXPECT_EQ(Focused(), "Controls/PauseScreen/Settings");
  Key(KeyCode::LeftArrow);
  ASSERT_EQ(Focused(), "Controls/PauseScreen/Fuel");
  Key(KeyCode::Return);
  ASSERT_TRUE(Shown("Controls/FuelShop"));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  ASSERT_EQ(Focused(), "Controls/FuelShop/HalfTank");
  Key(KeyCode::Return);
  EXPECT_LT(keys::Coins.Get(), 300);
  EXPECT_GT(keys::CarFuel.Get(), 40);
  Pad(GamepadButton::East);
  EXPECT_FALSE(Shown("Controls/FuelShop"));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);

  // Drive into the bay with the keys; the arrows and Space drive and press no HUD button.
  LevelDriver driver(engine);
  for (int i = 0; i < 60 * 60 && !Attempt().finished(); ++i) {
    driver.Drive();
    engine.Tick(kFrame);
    ASSERT_FALSE(Shown("Controls/PauseScreen"));
  }
  ASSERT_TRUE(Attempt().finished());
  for (KeyCode key : {KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow,
                      KeyCode::Space}) {
    input.KeyUp(key);
  }
  Frames(2);
  CloseAdvertIfShown();
  ASSERT_TRUE(Shown("Hud/FinishMenu"));
  PressWithKeys("Hud/FinishMenu/Next");
  FramesUntil(engine, [&] { return Shown("Levels/Level1"); });
  ASSERT_TRUE(Shown("Levels/Level1"));
  Frames(30);

  // Fail the next one on its clock and retry it from the keys.
  Attempt().TimeFailed();
  Frames(2);
  CloseAdvertIfShown();
  ASSERT_TRUE(Shown("Hud/FailedMenu"));
  Ref<ParkingManager> failed = &Attempt();
  PressWithKeys("Hud/FailedMenu/Retry");
  Frames(2);
  EXPECT_FALSE(failed);  // a fresh copy of the scene
  EXPECT_TRUE(Shown("Levels/Level1"));
  EXPECT_FALSE(Shown("Hud/FailedMenu"));
}

}  // namespace
