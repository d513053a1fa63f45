#pragma once

#include <gtest/gtest.h>

#include "platform/car/CarController.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "support/Autopilot.h"
#include "support/StoreFixture.h"
#include "support/VehicleTestSite.h"

// The sandbox scene with a test parking manager, and the car in hand.
class VehicleSandbox : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  TemporaryStore store;
  Journal steps;  // what the kit asked of the game manager
  Engine engine{PARKING_ASSETS_DIR};
  TestParkingSite* site = nullptr;
  SceneObject* car = nullptr;
  CarController* controller = nullptr;
  Rigidbody* body = nullptr;

  void SetUp() override {
    ASSERT_TRUE(engine.LoadSceneNow("Sandbox"));
    site = &AddTestParkingSite(engine, steps);
    car = engine.Find("Car");
    controller = car->GetComponent<CarController>();
    body = car->GetComponent<Rigidbody>();
  }

  // Puts the car down at rest, turned `yaw` degrees from facing +z.
  void Place(const glm::vec3& position, float yaw = 0.0f) {
    car->transform().setLocalPosition(position);
    car->transform().setLocalEulerAngles({0, yaw, 0});
    body->setVelocity(glm::vec3(0.0f));
    body->setAngularVelocity(glm::vec3(0.0f));
  }

  // Holds the controls for `seconds` of frames.
  void Drive(float motor, float steer, bool hand, double seconds) {
    for (int i = 0; i < Frames(seconds); ++i) {
      controller->Move(motor, steer, hand);
      engine.Tick(kFrame);
    }
  }

  void Run(double seconds) {
    for (int i = 0; i < Frames(seconds); ++i) engine.Tick(kFrame);
  }

  BayPose Bay() const {
    const Transform& bay = engine.Find("Bay")->transform();
    return {bay.position(), bay.forward()};
  }

  glm::vec3 CarPosition() const { return car->transform().position(); }

  static int Frames(double seconds) { return static_cast<int>(seconds / kFrame + 0.5); }
};
