#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "level/ControlScheme.h"
#include "level/InputSystem.h"
#include "platform/car/CarController.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "state/SavedKeys.h"
#include "support/FramesUntil.h"
#include "support/Journal.h"
#include "support/PlayerControls.h"
#include "support/ScenePlay.h"
#include "support/StoreFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int64_t kFinger = 7;
const std::string kOnScreen = "Controls/OnScreen";

// The shipped level scenes on a desktop or a touch-only device, played through the real input
// path: which controls the player gets, and that they drive.
class ControlSchemeTest : public ::testing::Test, public ScenePlay {
 protected:
  TemporaryStore store;
  LogLines quiet;
  Engine engine{PARKING_ASSETS_DIR};
  Input& input = engine.GetOrAddSubsystem<Input>();

  ControlSchemeTest() : ScenePlay(engine) {}

  void SetUp() override {
    keys::FirstRun.Set(3);
    keys::firstgdpr.Set(4);
    keys::LevelNum.Set(1);
    keys::CarFuel.Set(100);
  }
  static const ControlScheme& Scheme() {
    const ControlScheme* scheme = ControlScheme::Current();
    if (!scheme) throw std::runtime_error("no control scheme");
    return *scheme;
  }
  const InputSystem& Driving() const { return SceneGet<InputSystem>(engine, "Controls"); }
  glm::vec3 CarAt() const {
    return engine.FindObjectOfType<CarController>()->transform().position();
  }
  // A finger down and up on what lies at `at`.
  void Tap(glm::vec2 at) {
    input.FingerDown(kFinger, at);
    Frames(2);
    input.FingerUp(kFinger, at);
    Frames(2);
  }
  void TapOn(const std::string& path) { Tap(PlayerControls::PointOn(engine, path)); }
  // How far the car goes in two seconds of what `hold` starts and `release` ends.
  template <class Hold, class Release>
  float Driven(Hold hold, Release release) {
    const glm::vec3 from = CarAt();
    hold();
    Frames(120);
    release();
    return glm::length(CarAt() - from);
  }
  float DrivenByKeys() {
    return Driven([&] { input.KeyDown(KeyCode::UpArrow); }, [&] { input.KeyUp(KeyCode::UpArrow); });
  }
  float DrivenByThePedal() {
    const glm::vec2 pedal = PlayerControls::PointOn(engine, kOnScreen + "/Throttle");
    return Driven([&] { input.FingerDown(kFinger, pedal); },
                  [&] { input.FingerUp(kFinger, pedal); });
  }
};

// The level list loads "Game": a touch there brings up the on-screen controls, and a thumb
// dragged round the wheel steers.
TEST_F(ControlSchemeTest, ATouchInTheListsLevelSceneShowsTheControlsAndTheWheelSteers) {
  Open("Game");
  Frames(30);
  EXPECT_FALSE(Shown(kOnScreen));  // a desktop with nothing touched yet: the keys
  Tap({Screen::width() / 2.0f, Screen::height() / 2.0f});
  ASSERT_TRUE(Shown(kOnScreen));
  EXPECT_TRUE(Scheme().onScreenShown());
  EXPECT_TRUE(Shown(kOnScreen + "/Wheel"));
  PlayerControls hands(engine);
  for (int i = 0; i < 40; ++i) {
    hands.Apply({.steer = 1.0f});
    Frames(1);
  }
  EXPECT_GT(Driving().steering(), 0.8f);
  EXPECT_GT(engine.FindObjectOfType<CarController>()->steerAngle(), 5.0f);
  // The gear control, on screen only since the touch, shifts.
  for (int i = 0; i < 10; ++i) {
    hands.Apply({.backwards = true});
    Frames(1);
  }
  EXPECT_TRUE(Driving().isReversing());
  hands.LetGo();
  EXPECT_GT(DrivenByThePedal(), 2.0f);
}

// On a phone the on-screen controls are there from the first frame, in both level scenes, and
// keys (a keyboard plugged in) do not take them away.
TEST_F(ControlSchemeTest, ATouchOnlyDeviceHasTheOnScreenControlsAtOnce) {
  input.SetTouchOnlyDevice(true);
  for (const char* scene : {"Game", "Day_Scene"}) {
    SCOPED_TRACE(scene);
    Open(scene);
    EXPECT_TRUE(Shown(kOnScreen));
    EXPECT_EQ(Driving().controllType, InputType::Mobile);
    Frames(30);
    EXPECT_GT(DrivenByKeys(), 2.0f);
    EXPECT_TRUE(Scheme().onScreenShown());
    EXPECT_GT(DrivenByThePedal(), 2.0f);
  }
}

// A phone player goes from the garage's level list into the level and drives it.
TEST_F(ControlSchemeTest, APhonePlayerDrivesALevelPickedFromTheList) {
  input.SetTouchOnlyDevice(true);
  Open("Garage");
  Frames(30);
  TapOn("Menu/Sidebar/LevelsButton");
  TapOn("Menu/Levels/Card/LevelList/Scroll/Grid/Level0");
  TapOn("Menu/Levels/Card/LevelList/Dialog/Card/Play");
  ASSERT_TRUE(FramesUntil(engine, [&] { return engine.activeSceneName() == "Game"; }));
  Frames(30);
  EXPECT_TRUE(Shown(kOnScreen));
  EXPECT_GT(DrivenByThePedal(), 2.0f);
}

// The keys and the pad drive in every level scene: beside the on-screen controls, and alone once
// the player drives with them (the screen's controls give way until the next touch).
TEST_F(ControlSchemeTest, TheKeysAndThePadDriveInEveryLevelScene) {
  for (const char* scene : {"Day_Scene", "Game"}) {
    SCOPED_TRACE(scene);
    Open(scene);
    Frames(30);
    EXPECT_GT(DrivenByKeys(), 2.0f);
    EXPECT_FALSE(Shown(kOnScreen));
    Tap({Screen::width() / 2.0f, Screen::height() / 2.0f});
    EXPECT_TRUE(Shown(kOnScreen));
    const float padDriven = Driven([&] { input.SetGamepadAxis(GamepadAxis::LeftY, -1.0f); },
                                   [&] { input.SetGamepadAxis(GamepadAxis::LeftY, 0.0f); });
    EXPECT_GT(padDriven, 2.0f);
    EXPECT_FALSE(Shown(kOnScreen));
    // Keys that only open or move through a menu drive nothing: the controls touched stay.
    Tap({Screen::width() / 2.0f, Screen::height() / 2.0f});
    input.Tap(KeyCode::Escape);
    Frames(2);
    EXPECT_TRUE(Shown("Controls/PauseScreen"));
    input.Tap(KeyCode::DownArrow);  // through the pause screen's buttons
    Frames(2);
    EXPECT_TRUE(Shown(kOnScreen));
  }
}

}  // namespace
