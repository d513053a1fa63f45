/*
 * Drives a real car in the sandbox scene through InputSystem and checks steering, motor, hand
 * brake, gear and camera for on-screen, tilt and keyboard control. Open builds the controls in
 * code, wires them to the system and hands them to the engine; the tests then act on widgets, on
 * the system's own methods or on raw input, and run frames before reading results that depend on
 * them. The stored ControlType selects the steering method, so a test that needs a certain one
 * sets it before Open.
 */
#include <gtest/gtest.h>

#include "level/InputSystem.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Scrollbar.h"
#include "state/SavedKeys.h"
#include "support/StoreFixture.h"

namespace {

// A power of two is exact in binary, so adding up frames brings no rounding: 64 frames are exactly
// one second.
constexpr double kFrame = 1.0 / 64.0;

// The sandbox scene with its real car, and a driving-input object added to it.
class InputSystemTest : public ::testing::Test {
 protected:
  TemporaryStore store;
  Engine engine{PARKING_ASSETS_DIR};
  Input& input = engine.GetOrAddSubsystem<Input>();
  InputSystem* system = nullptr;
  SteeringWheel* wheel = nullptr;
  Scrollbar* gear = nullptr;
  CameraSwitcher* cameras = nullptr;
  SceneObject* wheelDisplay = nullptr;
  SceneObject* arrowDisplay = nullptr;
  std::array<SceneObject*, 2> views{};

  // ASSERT_TRUE needs a function that returns void, so the objects built here are handed to the
  // tests through the fixture's pointers.
  void Open(InputType type, bool autoSwitch = false) {
    ASSERT_TRUE(engine.LoadSceneNow("Sandbox"));
    auto root = std::make_unique<SceneObject>("Controls");
    system = &root->AddComponent<InputSystem>();
    // The fields are filled in before AddRoot and the first frames, so the system already has its
    // mode and widgets when it starts.
    system->controllType = type;
    system->autoSwitch = autoSwitch;
    cameras = &root->AddComponent<CameraSwitcher>();
    for (size_t i = 0; i < views.size(); ++i) {
      views[i] = &root->AddChild(std::make_unique<SceneObject>("View" + std::to_string(i)));
      cameras->cameras.push_back(views[i]);
    }
    gear = &root->AddChild(std::make_unique<SceneObject>("Gear")).AddComponent<Scrollbar>();
    wheelDisplay = &root->AddChild(std::make_unique<SceneObject>("Wheel"));
    wheel = &wheelDisplay->AddComponent<SteeringWheel>();
    system->steeringWheel = wheel;
    system->sWheel = wheelDisplay;
    arrowDisplay = &root->AddChild(std::make_unique<SceneObject>("Arrows"));
    system->arrowKeys = arrowDisplay;
    // The engine owns the tree from here on; the pointers kept in the fixture do not own anything.
    engine.AddRoot(std::move(root));
    Frames(2);  // start, then the controller is found at the end of the first frame
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Tick(kFrame);
  }

  glm::vec3 CarPosition() const {
    return engine.FindObjectOfType<CarController>()->transform().position();
  }
};

TEST_F(InputSystemTest, AFreshInstallSteersWithTheWheel) {
  Open(InputType::Mobile);
  EXPECT_TRUE(wheelDisplay->activeSelf());
  EXPECT_FALSE(arrowDisplay->activeSelf());
  wheel->Press({100.0f, 0.0f}, {0.0f, 0.0f});
  wheel->DragTo({0.0f, -100.0f});  // a quarter turn clockwise: right
  Frames(1);
  EXPECT_GT(system->steering(), 0.0f);
  EXPECT_FLOAT_EQ(system->steering(), wheel->GetClampedValue());
}

TEST_F(InputSystemTest, TiltSteersBeyondItsDeadZoneAndTheWheelPrevails) {
  // 3 selects tilt. Further down, issWheelControl stores 0 and isarrowKeys stores 1, so the choice
  // outlives the scene.
  keys::ControlType.Set(3);
  Open(InputType::Mobile);
  EXPECT_FALSE(wheelDisplay->activeSelf());
  EXPECT_FALSE(arrowDisplay->activeSelf());
  input.SetAcceleration({0.5f, 0.0f, -1.0f});
  Frames(1);
  EXPECT_FLOAT_EQ(system->steering(), 0.5f);
  input.SetAcceleration({0.1f, 0.0f, -1.0f});
  Frames(1);
  EXPECT_FLOAT_EQ(system->steering(), 0.5f);  // inside the dead zone the last value stays

  system->issWheelControl();
  EXPECT_EQ(keys::ControlType.Get(), 0);
  // This tilt is well beyond the dead zone, so steering would turn to -0.9 if tilt were still read
  // after the switch to the wheel.
  input.SetAcceleration({-0.9f, 0.0f, -1.0f});
  Frames(1);
  EXPECT_FLOAT_EQ(system->steering(), wheel->GetClampedValue());
  system->isarrowKeys();
  EXPECT_EQ(keys::ControlType.Get(), 1);
  EXPECT_TRUE(arrowDisplay->activeSelf());
  system->Steer(true);
  Frames(1);
  EXPECT_FLOAT_EQ(system->steering(), 1.0f);
  // No frame runs between this call and the check: the release itself clears the steering.
  system->SteerRelease();
  EXPECT_FLOAT_EQ(system->steering(), 0.0f);
}

TEST_F(InputSystemTest, TheGearControlEngagesReverseAndThrottleDrivesBackwards) {
  Open(InputType::Mobile);
  gear->setValue(0.3f);  // from 0 up: reverse
  EXPECT_TRUE(system->isReversing());
  gear->setValue(0.8f);  // a move within (0, 1]: nothing
  EXPECT_TRUE(system->isReversing());
  const glm::vec3 before = CarPosition();
  // Position and facing are taken before the drive. The dot product measures travel along the old
  // facing, so below -0.5 means more than half a unit backwards in the 128 frames, or 2 s.
  const glm::vec3 facing = engine.FindObjectOfType<CarController>()->transform().forward();
  system->Throttle();
  Frames(128);
  EXPECT_LT(glm::dot(CarPosition() - before, facing), -0.5f);  // it went backwards
  gear->setValue(0.0f);
  EXPECT_FALSE(system->isReversing());
  system->Throttle();
  EXPECT_FLOAT_EQ(system->motor(), 1.0f);
  system->ThrottleRelease();
  EXPECT_FLOAT_EQ(system->motor(), 0.0f);
}

TEST_F(InputSystemTest, TheKeyboardDrivesBrakesTogglesReverseAndSwitchesCameras) {
  Open(InputType::Keyboard);
  input.KeyDown(KeyCode::UpArrow);
  Frames(20);
  EXPECT_FLOAT_EQ(system->motor(), 1.0f);
  input.KeyUp(KeyCode::UpArrow);
  input.KeyDown(KeyCode::DownArrow);
  Frames(20);
  EXPECT_FLOAT_EQ(system->motor(), 0.0f);  // down brakes, it does not reverse
  EXPECT_TRUE(system->handBrakeOn());
  input.KeyUp(KeyCode::DownArrow);
  input.Tap(KeyCode::R);
  Frames(1);
  EXPECT_TRUE(system->isReversing());
  const size_t view = cameras->current();
  // The check needs at least two views; with a single one there would be no other index to move
  // to.
  input.Tap(KeyCode::C);
  Frames(1);
  EXPECT_NE(cameras->current(), view);
}

TEST_F(InputSystemTest, AnEmptyTankHoldsTheCarUntilRefuelled) {
  Open(InputType::Mobile);
  system->HoldForEmptyTank();
  // Letting go of the brake must not free a car held for an empty tank. Only the refuelling call
  // below does, and it also restores hasFuel.
  system->Brake(false);
  EXPECT_TRUE(system->handBrakeOn());
  system->Brakefillfuel(false);
  EXPECT_FALSE(system->handBrakeOn());
  EXPECT_TRUE(system->hasFuel());
}

TEST_F(InputSystemTest, AutoSwitchMakesKeyboardControlsMobileWithoutAGearListener) {
  Open(InputType::Keyboard, /*autoSwitch=*/true);
  EXPECT_EQ(system->controllType, InputType::Mobile);
  // The same move engages reverse when the controls start out as Mobile, but here the system began
  // as Keyboard and does not listen to the scrollbar.
  gear->setValue(1.0f);
  EXPECT_FALSE(system->isReversing());
}

TEST_F(InputSystemTest, TheKeysDriveBesideTheOnScreenControlsAndTheWheelAndGearFollow) {
  Open(InputType::Mobile);
  const glm::vec3 start = CarPosition();
  input.KeyDown(KeyCode::UpArrow);
  input.KeyDown(KeyCode::RightArrow);
  Frames(64);
  EXPECT_FLOAT_EQ(system->motor(), 1.0f);
  EXPECT_GT(wheel->GetClampedValue(), 0.9f);  // the wheel shows the keys' steering
  EXPECT_FLOAT_EQ(system->steering(), 1.0f);
  EXPECT_GT(glm::length(CarPosition() - start), 1.0f);
  input.KeyUp(KeyCode::UpArrow);
  input.KeyUp(KeyCode::RightArrow);
  Frames(64);
  EXPECT_FLOAT_EQ(system->motor(), 0.0f);
  EXPECT_FLOAT_EQ(wheel->GetClampedValue(), 0.0f);  // sprung back

  // The key has to move the scrollbar as well as the gear, or the control on screen would disagree
  // with the car. In reverse the same up arrow then gives a motor of -1 instead of 1.
  input.Tap(KeyCode::R);
  Frames(1);
  EXPECT_FLOAT_EQ(gear->value(), 1.0f);
  EXPECT_TRUE(system->isReversing());
  input.KeyDown(KeyCode::UpArrow);
  Frames(2);
  EXPECT_FLOAT_EQ(system->motor(), -1.0f);
  input.KeyUp(KeyCode::UpArrow);
  input.KeyDown(KeyCode::Space);
  Frames(1);
  EXPECT_TRUE(system->handBrakeOn());
  input.KeyUp(KeyCode::Space);
  Frames(2);
  EXPECT_FALSE(system->handBrakeOn());  // the on-screen brake is not held
}

}  // namespace
