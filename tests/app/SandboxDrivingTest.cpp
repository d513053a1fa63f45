#include <gtest/gtest.h>

#include "level/SandboxDriver.h"
#include "platform/car/CarController.h"
#include "platform/car/SteeringWheel.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Text.h"
#include "support/StoreFixture.h"

namespace {

// The sandbox scene, headless, driven through the same input path as a player's.
class SandboxDrivingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetDrawableSize(1280, 720);
    ASSERT_TRUE(engine.LoadSceneNow("Sandbox"));
    Seconds(0.5);  // the car settles on its wheels
    start = Car().position();
  }
  Transform& Car() { return engine.FindWithTag("Player")->transform(); }
  void Seconds(double s) {
    for (double t = 0; t < s; t += 1.0 / 60.0) engine.Tick(1.0 / 60.0);
  }

  TemporaryStore store;
  Engine engine{PARKING_ASSETS_DIR};
  Input& input = engine.GetOrAddSubsystem<Input>();
  glm::vec3 start{0.0f};
};

TEST_F(SandboxDrivingTest, TheKeyboardDrivesForwardAndReverses) {
  input.KeyDown(KeyCode::W);
  Seconds(2.0);
  input.KeyUp(KeyCode::W);
  EXPECT_GT(Car().position().z, start.z + 1.0f);
  const float forward = Car().position().z;
  EXPECT_NE(engine.Find("SandboxView/Hud/Speed")->GetComponent<Text>()->text(), "0 km/h   D");
  input.KeyDown(KeyCode::Space);
  Seconds(2.0);
  input.KeyUp(KeyCode::Space);
  input.Tap(KeyCode::R);
  input.KeyDown(KeyCode::UpArrow);
  Seconds(2.5);
  EXPECT_LT(Car().position().z, forward - 0.5f);
  EXPECT_TRUE(engine.FindObjectOfType<SandboxDriver>()->reversing());
}

TEST_F(SandboxDrivingTest, OneThumbHoldsTheThrottleWhileTheOtherTurnsTheWheel) {
  input.FingerDown(1, {1185, 130});  // throttle
  input.FingerDown(2, {170, 300});   // the top of the wheel
  Seconds(0.1);
  input.FingerMoved(2, {300, 170});  // a quarter turn clockwise: right
  Seconds(2.0);
  const SteeringWheel& wheel = *engine.FindObjectOfType<SteeringWheel>();
  EXPECT_GT(wheel.GetClampedValue(), 0.3f);
  EXPECT_GT(Car().position().z, start.z + 0.5f);
  EXPECT_GT(Car().position().x, start.x + 0.1f);  // turned right (+x)
  input.FingerUp(2, {300, 170});
  input.FingerUp(1, {1185, 130});
  Seconds(2.0);
  EXPECT_FLOAT_EQ(wheel.GetClampedValue(), 0.0f);  // springs back when let go
}

TEST_F(SandboxDrivingTest, TheGearControlEngagesReverse) {
  input.FingerDown(1, {950, 70});  // the gear handle, at D
  Seconds(0.1);
  input.FingerMoved(1, {950, 215});  // up to R
  Seconds(0.1);
  input.FingerUp(1, {950, 215});
  Seconds(0.1);
  EXPECT_TRUE(engine.FindObjectOfType<SandboxDriver>()->reversing());
}

}  // namespace
