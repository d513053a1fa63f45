/*
 * Drives the first level's car through simulated keys, pad and touches, and checks the empty tank,
 * the two refill buttons, gear changes, stopping and steering. Each test begins with Open, which
 * writes the saved keys, loads the scene and points car and driving at that scene's objects. Input
 * is then fed in and frames are run, and the result is read from the car, the saved keys or the
 * HUD. The table-driven tests load scene after scene in one engine, so whatever a case holds down
 * or pauses has to be let go before the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "level/InputSystem.h"
#include "level/ParkingManager.h"
#include "level/PauseMen.h"
#include "manager/Gamemanager.h"
#include "platform/car/CarController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Scrollbar.h"
#include "state/SavedKeys.h"
#include "support/Journal.h"
#include "support/PlayerControls.h"
#include "support/ScenePlay.h"
#include "support/StoreFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// A touch is pressed and lifted under the same id. The refill press uses 9, so the two cannot be
// mixed up.
constexpr int64_t kPedalFinger = 3;

// The car of the first level of a shipped level scene, driven by the player's controls: the keys
// in "Game", the on-screen controls (and the keys beside them) in "Day_Scene".
class LevelHandlingTest : public ::testing::Test, public ScenePlay {
 protected:
  // Declared before engine, so the store is built first and outlives it: members are destroyed in
  // reverse order.
  TemporaryStore store;
  LogLines quiet;
  Engine engine{PARKING_ASSETS_DIR};
  Input& input = engine.GetOrAddSubsystem<Input>();
  // Both pointers belong to the loaded scene and are looked up again by each Open; do not keep a
  // copy across a load.
  CarController* car = nullptr;
  InputSystem* driving = nullptr;

  LevelHandlingTest() : ScenePlay(engine, {.missingIsHidden = true}) {}

  // The keys are set before the load so that the level starts from them. A failed ASSERT here
  // leaves only Open, and the calling test carries on.
  void Open(const std::string& scene, int32_t fuel = 100, int32_t cans = 0) {
    keys::LevelID.Set(0);
    keys::CarFuel.Set(fuel);
    keys::CanGasoline.Set(cans);
    ASSERT_TRUE(engine.LoadSceneNow(scene));
    car = engine.FindObjectOfType<CarController>();
    driving = engine.FindObjectOfType<InputSystem>();
    ASSERT_TRUE(car && driving);
    Frames(60);  // the controller is found and the car settles
  }
  glm::vec3 Position() const { return car->transform().position(); }
  // How far the throttle key moves the car in three seconds.
  float DrivenInThreeSeconds() {
    const glm::vec3 from = Position();
    input.KeyDown(KeyCode::UpArrow);
    Frames(180);
    input.KeyUp(KeyCode::UpArrow);
    // Straight-line distance between the two end points, not the length of the path driven.
    return glm::length(Position() - from);
  }
  // Past the scenes' first consumption tick (3 s a percent), which empties a tank started at 0.
  void RunDry() { Frames(4 * 60); }
  // The running level's own count, which can go below zero; keys::CarFuel is the saved value.
  int32_t WorkingFuel() const { return Gamemanager::Instance->fuelSystem.TotalFuel; }
  // Where the on-screen throttle is, when `wanted`: the keys of an earlier case took the
  // on-screen controls away, and a touch on the screen brings them back.
  glm::vec2 OnScreenPedal(bool wanted) {
    if (!wanted) return {};
    const glm::vec2 middle(Screen::width() / 2.0f, Screen::height() / 2.0f);
    input.FingerDown(kPedalFinger, middle);
    Frames(1);
    input.FingerUp(kPedalFinger, middle);
    Frames(2);
    // Looked up only after the touch has brought the controls back. The finger was lifted first,
    // so the caller can press the pedal with the same id.
    return PlayerControls::PointOn(engine, "Controls/OnScreen/Throttle");
  }
};

// The ways a player presses a refill button of the HUD.
enum class Press { FKey, PadBack, Pointer };

// The pad button and the finger stay down for one tick, and the last tick lets the release be
// seen. The button path matters only to Pointer; the F key and pad Back go to whichever refill the
// game offers.
void PressRefill(Engine& engine, Input& input, Press press, const std::string& button) {
  switch (press) {
    case Press::FKey:
      input.Tap(KeyCode::F);
      break;
    case Press::PadBack:
      input.SetGamepadButton(GamepadButton::Back, true);
      engine.Tick(kFrame);
      input.SetGamepadButton(GamepadButton::Back, false);
      break;
    case Press::Pointer: {
      const glm::vec2 at = PlayerControls::PointOn(engine, button);
      input.FingerDown(9, at);
      engine.Tick(kFrame);
      input.FingerUp(9, at);
      break;
    }
  }
  engine.Tick(kFrame);
}

struct RefillCase {
  const char* scene;
  Press press;
};

constexpr RefillCase kRefillCases[] = {
    {"Game", Press::FKey},      {"Game", Press::PadBack},      {"Game", Press::Pointer},
    {"Day_Scene", Press::FKey}, {"Day_Scene", Press::PadBack}, {"Day_Scene", Press::Pointer}};

std::string Describe(const RefillCase& c) {
  // Indexed by the enum's value, so the order must match Press: PadBack is 1 and gives "pad Back".
  static constexpr const char* kPress[] = {"F key", "pad Back", "pointer"};
  return std::string(c.scene) + " " + kPress[static_cast<int>(c.press)];
}

TEST_F(LevelHandlingTest, AnEmptyTankHoldsTheCarInEveryControlSchemeWhileTheLevelGoesOnBelowZero) {
  for (const char* scene : {"Game", "Day_Scene"}) {
    SCOPED_TRACE(scene);
    Open(scene, /*fuel=*/0);
    RunDry();
    // Open's 60 frames and the 240 of RunDry make 5 s, past the tick at 3 s but short of the one
    // at 6 s, so the count is exactly -1. The drive below runs on to 8 s and takes in the next
    // tick.
    ASSERT_EQ(WorkingFuel(), -1);
    EXPECT_TRUE(driving->handBrakeOn());
    EXPECT_LT(DrivenInThreeSeconds(), 0.05f);
    EXPECT_LT(WorkingFuel(), -1);  // the level keeps ticking below zero
  }
}

TEST_F(LevelHandlingTest, UseCanFreesTheCarHeldByAnEmptyTank) {
  for (const RefillCase& c : kRefillCases) {
    SCOPED_TRACE(Describe(c));
    Open(c.scene, /*fuel=*/0, /*cans=*/1);
    RunDry();
    ASSERT_TRUE(Shown("Hud/UseCan"));
    // Proves the car is held before the refill, so that the same measurement afterwards shows the
    // can freed it.
    ASSERT_LT(DrivenInThreeSeconds(), 0.05f);
    PressRefill(engine, input, c.press, "Hud/UseCan");
    Frames(30);
    EXPECT_EQ(keys::CanGasoline.Get(), 0);
    EXPECT_EQ(keys::CarFuel.Get(), 100);
    EXPECT_FALSE(driving->handBrakeOn());
    EXPECT_GT(DrivenInThreeSeconds(), 1.0f);
  }
}

TEST_F(LevelHandlingTest, TheRefillKeyPressesNothingOnThePauseOrTheFinishScreen) {
  Open("Game", /*fuel=*/0, /*cans=*/1);
  RunDry();
  ASSERT_TRUE(Shown("Hud/UseCan"));
  PauseMen& pause = *engine.Find("Controls")->GetComponent<PauseMen>();
  pause.Pause();
  PressRefill(engine, input, Press::FKey, "Hud/UseCan");
  EXPECT_EQ(keys::CanGasoline.Get(), 1);
  pause.Resume();

  auto* parking = engine.FindWithTag("Manager")->GetComponent<ParkingManager>();
  for (BayFlag flag :
       {BayFlag::t0, BayFlag::t1, BayFlag::t2, BayFlag::t3, BayFlag::tFront, BayFlag::tBack}) {
    // The flags are raised by hand, without driving the car into the bay.
    parking->Flag(flag) = true;
  }
  Frames(6 * 60);
  ASSERT_TRUE(parking->finished());
  PressRefill(engine, input, Press::FKey, "Hud/UseCan");
  PressRefill(engine, input, Press::PadBack, "Hud/UseCan");
  EXPECT_EQ(keys::CanGasoline.Get(), 1);
}

TEST_F(LevelHandlingTest, PlusFuelOpensTheFuelShopByKeyPadAndPointer) {
  for (const RefillCase& c : kRefillCases) {
    SCOPED_TRACE(Describe(c));
    // Opened without cans, so the HUD offers fuel to buy where the cases above offered the can.
    Open(c.scene, /*fuel=*/0);
    RunDry();
    ASSERT_TRUE(Shown("Hud/BuyFuel"));
    PressRefill(engine, input, c.press, "Hud/BuyFuel");
    PauseMen* pause = engine.Find("Controls")->GetComponent<PauseMen>();
    EXPECT_TRUE(pause->FuelPanel && pause->FuelPanel->activeInHierarchy());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Closes the shop so that a time scale of 0 is not left standing when the next case loads its
    // scene.
    pause->ResumeFuelShop();
  }
}

// The way a player shifts while the throttle is held.
enum class Shift { RKey, GearControl };

struct ShiftCase {
  const char* scene;
  bool onScreenPedal;  // the on-screen throttle, else the up key
  Shift shift;
};

TEST_F(LevelHandlingTest, AThrottleHeldThroughAGearChangeDrivesTheNewWayAtOnce) {
  for (const ShiftCase c :
       {ShiftCase{"Game", false, Shift::RKey}, ShiftCase{"Day_Scene", false, Shift::RKey},
        ShiftCase{"Day_Scene", true, Shift::RKey},
        ShiftCase{"Day_Scene", true, Shift::GearControl}}) {
    SCOPED_TRACE(std::string(c.scene) + (c.onScreenPedal ? " pedal" : " key") +
                 (c.shift == Shift::RKey ? " R" : " gear control"));
    Open(c.scene);
    const glm::vec2 pedal = OnScreenPedal(c.onScreenPedal);
    if (c.onScreenPedal) {
      input.FingerDown(kPedalFinger, pedal);
    } else {
      input.KeyDown(KeyCode::UpArrow);
    }
    Frames(60);
    ASSERT_GT(car->speed(), 5.0f);
    // The car starts in forward gear and R toggles, so reverse has to come first. The slider is
    // set outright: 1 for reverse, 0 for forward.
    for (const bool reverse : {true, false}) {
      if (c.shift == Shift::RKey) {
        input.Tap(KeyCode::R);
      } else {
        driving->gearSlider->setValue(reverse ? 1.0f : 0.0f);
      }
      Frames(90);  // it brakes to a halt and drives the other way
      EXPECT_EQ(driving->isReversing(), reverse);
      // Speed is signed: -4 in reverse becomes 4 and passes, while a car still rolling forwards at
      // 4 gives -4 and fails.
      EXPECT_GT(car->speed() * (reverse ? -1.0f : 1.0f), 3.0f) << "reverse " << reverse;
    }
    // Both are released whichever was held, as the next case uses the same input.
    input.KeyUp(KeyCode::UpArrow);
    input.FingerUp(kPedalFinger, pedal);
  }
}

TEST_F(LevelHandlingTest, LettingGoOfTheThrottleKeyAt15KmhStopsTheCarWithinThreeMetres) {
  Open("Game");
  input.KeyDown(KeyCode::UpArrow);
  // Gives up after 300 frames, or 5 s, if the car never reaches 15.
  for (int i = 0; i < 300 && car->speed() < 15.0f; ++i) Frames(1);
  input.KeyUp(KeyCode::UpArrow);
  const glm::vec3 from = Position();
  Frames(180);
  EXPECT_NEAR(car->speed(), 0.0f, 0.1f);
  // 15 km/h is about 4.2 m/s, so stopping within 3 m takes an average braking of at least 2.9
  // m/s², and the 1 m floor below caps it near 8.7.
  EXPECT_LT(glm::length(Position() - from), 3.0f);
  EXPECT_GT(glm::length(Position() - from), 1.0f);  // it slows, it does not lock up
}

TEST_F(LevelHandlingTest, ATapOnTheThrottleKeyCreepsTheCarAHandbreadth) {
  Open("Game");
  for (int tap = 0; tap < 3; ++tap) {
    const glm::vec3 from = Position();
    input.KeyDown(KeyCode::UpArrow);
    Frames(6);  // a tenth of a second
    input.KeyUp(KeyCode::UpArrow);
    // Brings the car to rest, which also gives the next tap a standing start, since the scene is
    // not reloaded between taps.
    Frames(60);
    EXPECT_NEAR(car->speed(), 0.0f, 0.05f);
    const float crept = glm::length(Position() - from);
    EXPECT_GT(crept, 0.02f) << "tap " << tap;
    EXPECT_LT(crept, 0.2f) << "tap " << tap;
  }
}

TEST_F(LevelHandlingTest, ASteeringKeyTurnsTheWheelsToFullLockAndBackWithinAThirdOfASecond) {
  constexpr int kThirdOfASecond = 19;  // frames: 0.32 s
  for (const KeyCode key : {KeyCode::RightArrow, KeyCode::A}) {
    Open("Game");
    // Right is positive and left negative. The limit is taken at speed 0 because the car stands
    // still throughout.
    const float lock = car->SteerLimit(0.0f) * (key == KeyCode::RightArrow ? 1.0f : -1.0f);
    input.KeyDown(key);
    Frames(kThirdOfASecond);
    EXPECT_NEAR(car->steerAngle(), lock, 0.5f);
    input.KeyUp(key);
    Frames(kThirdOfASecond);
    EXPECT_NEAR(car->steerAngle(), 0.0f, 0.5f);
  }
}

}  // namespace
