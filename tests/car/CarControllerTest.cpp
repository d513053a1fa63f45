/*
 * Drives a car through the sandbox's physics and checks its speed limits, steering, braking,
 * kinematic switch and wheel objects. SetUp leaves the car settled on open ground; a test then
 * feeds throttle, steering and hand brake through Drive for a span of seconds and reads back
 * speed, position and orientation. Speed is signed and in km/h, negative in reverse. The bounds
 * are tolerances on a simulated outcome, so retuning the car can move a figure past them.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/VehicleSandbox.h"

namespace {

// Open ground, far from the sandbox's bay and obstacles.
constexpr glm::vec3 kOpen(-40, 0, -40);
constexpr float kCarLength = 4.2f;

class CarControllerTest : public VehicleSandbox {
 protected:
  void SetUp() override {
    VehicleSandbox::SetUp();
    Place(kOpen);
    Run(1.0);  // settle on the springs
  }

  // Drives at full throttle until the car is at `kmh` along its facing.
  void SpeedUpTo(float kmh) {
    // Gives up after ten seconds of frames without failing, so a car too weak to reach `kmh` shows
    // up in the expectations that follow.
    for (int i = 0; i < Frames(10.0) && controller->speed() < kmh; ++i) Drive(1, 0, false, kFrame);
  }

  // The cosine of the car's lean: 1 when level, and the 0.95 the tests ask for is a lean of about
  // 18 degrees.
  float UpRight() const { return car->transform().up().y; }
};

TEST_F(CarControllerTest, DrivesForwardAndBackwardUpToItsSpeedLimits) {
  struct Case {
    float motor;
    float limit;  // km/h
  };
  for (const Case c :
       {Case{1, controller->tuning.topSpeed}, Case{-1, -controller->tuning.reverseSpeed}}) {
    SCOPED_TRACE(c.motor);
    Place(kOpen);
    Run(0.5);
    Drive(c.motor, 0, false, 2.0);
    const float moved = CarPosition().z - kOpen.z;
    // The car is placed facing +z, so multiplying by the motor sign makes travel the right way
    // positive: -4 in reverse times -1 gives 4.
    EXPECT_GT(moved * c.motor, 3.0f);
    EXPECT_NEAR(CarPosition().x, kOpen.x, 0.05f);  // straight
    Drive(c.motor, 0, false, 8.0);
    EXPECT_NEAR(controller->speed(), c.limit, 1.0f);
  }
}

TEST_F(CarControllerTest, SteersBothWaysWithoutTipping) {
  for (const float steer : {1.0f, -1.0f}) {
    SCOPED_TRACE(steer);
    Place(kOpen);
    Run(0.5);
    float lowest = 1.0f;
    for (int i = 0; i < Frames(1.5); ++i) {
      Drive(1, steer, false, kFrame);
      lowest = std::min(lowest, UpRight());
    }
    // Right is +x: the car has turned off its line, and to face the side it was steered to.
    EXPECT_GT((CarPosition().x - kOpen.x) * steer, 1.0f);
    // The sine of the heading away from +z, so 0.5 means a turn of at least 30 degrees.
    EXPECT_GT(car->transform().forward().x * steer, 0.5f);
    EXPECT_GT(lowest, 0.95f);
  }
}

TEST_F(CarControllerTest, AFullSpeedSlalomKeepsAllFourWheelsDown) {
  float lowest = 1.0f;
  for (int swing = 0; swing < 8; ++swing) {
    for (int i = 0; i < Frames(1.2); ++i) {
      Drive(1, swing % 2 ? -1.0f : 1.0f, false, kFrame);
      lowest = std::min(lowest, UpRight());
    }
  }
  // Proves the slalom was fast; a car that had scrubbed off its speed would stay upright without
  // showing anything.
  EXPECT_GT(controller->speed(), 0.75f * controller->tuning.topSpeed);
  EXPECT_GT(lowest, 0.95f);
}

TEST_F(CarControllerTest, TheHandBrakeStopsWithinACarLengthFrom20KmhAndHolds) {
  SpeedUpTo(20.0f);
  const glm::vec3 braking = CarPosition();
  Drive(0, 0, true, 2.0);
  EXPECT_LT(glm::length(CarPosition() - braking), kCarLength);
  EXPECT_NEAR(controller->speed(), 0.0f, 0.05f);

  const glm::vec3 held = CarPosition();
  Drive(1, 0, true, 2.0);  // even against the throttle
  EXPECT_LT(glm::length(CarPosition() - held), 0.02f);
}

TEST_F(CarControllerTest, ThrottleAgainstTheMotionBrakesBeforeItReverses) {
  SpeedUpTo(20.0f);
  // Half a second is enough to slow from 20 to below 12 but not to reach zero; the same throttle
  // held longer must then carry the car into reverse.
  Drive(-1, 0, false, 0.5);
  EXPECT_GT(controller->speed(), 0.0f);
  EXPECT_LT(controller->speed(), 12.0f);
  Drive(-1, 0, false, 3.0);
  EXPECT_LT(controller->speed(), -5.0f);
}

TEST_F(CarControllerTest, TheKinematicSwitchFreezesTheCarWhereItStands) {
  SpeedUpTo(25.0f);
  body->isKinematic = true;
  // The reference pose is taken one frame after the switch, and from there it must match exactly,
  // with no tolerance.
  Run(kFrame);
  const glm::vec3 frozen = CarPosition();
  const glm::quat facing = car->transform().rotation();
  Drive(1, 1, false, 2.0);
  EXPECT_EQ(CarPosition(), frozen);
  EXPECT_EQ(car->transform().rotation(), facing);
  EXPECT_EQ(controller->speed(), 0.0f);
}

TEST_F(CarControllerTest, WheelObjectsRollAndSteerWithTheCar) {
  SceneObject& front = *engine.Find("Car/WheelFL");
  SceneObject& rear = *engine.Find("Car/WheelRL");
  Drive(1, 1, false, 0.5);
  const Transform& body = car->transform();
  for (SceneObject* wheel : {&front, &rear}) {
    const glm::vec3 local = body.InverseTransformPoint(wheel->transform().position());
    EXPECT_NEAR(local.x, -0.8f, 0.01f);
    EXPECT_NEAR(local.y, 0.33f, 0.1f);  // on its spring
  }
  // The front wheel is turned right, the rear one is not; both roll about their axles.
  const glm::vec3 frontFacing = glm::inverse(body.rotation()) * front.transform().right();
  const glm::vec3 rearFacing = glm::inverse(body.rotation()) * rear.transform().right();
  // The wheel's right axis is its axle, which rolling leaves alone, so its z shows steering by
  // itself: -0.2 is about 12 degrees to the right.
  EXPECT_LT(frontFacing.z, -0.2f);
  EXPECT_NEAR(rearFacing.z, 0.0f, 1e-3f);
  EXPECT_GT(std::abs((glm::inverse(body.rotation()) * rear.transform().up()).z), 0.1f);
}

}  // namespace
