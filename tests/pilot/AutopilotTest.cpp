#include <gtest/gtest.h>

#include <utility>

#include "support/VehicleSandbox.h"

namespace {

using AutopilotTest = VehicleSandbox;

TEST_F(AutopilotTest, ParksForwardInTheSandboxBayFrom15MetresWithin20Seconds) {
  const BayPose bay = Bay();
  struct Start {
    glm::vec3 offset;  // from the bay's centre
    float yaw;
  };
  // Straight behind the bay, and a little to one side and askew.
  for (const Start start : {Start{{0, 0, -15}, 0}, Start{{0.8f, 0, -15}, -8}}) {
    SCOPED_TRACE(start.offset.x);
    Place(bay.position + start.offset, start.yaw);
    Run(0.5);
    site->flags = {};
    Autopilot pilot(*controller, bay);
    int frames = 0;
    for (; frames < Frames(20.0) && !pilot.parked(); ++frames) {
      pilot.Drive();
      engine.Tick(kFrame);
    }
    EXPECT_TRUE(pilot.parked());
    EXPECT_TRUE(site->holdsCar()) << site->flagsSet() << " flags";
    EXPECT_EQ(site->collisionCount, 0);
    // It stays parked.
    for (int i = 0; i < Frames(4.0); ++i) {
      pilot.Drive();
      engine.Tick(kFrame);
    }
    EXPECT_TRUE(site->holdsCar());
  }
}

// Replays must hold: the same drive in a fresh world ends in exactly the same place.
TEST(AutopilotReplay, TheSameDriveTwiceEndsInExactlyTheSamePose) {
  auto drive = [] {
    TemporaryStore store;
    Engine engine(PARKING_ASSETS_DIR);
    EXPECT_TRUE(engine.LoadSceneNow("Sandbox"));
    SceneObject& car = *engine.Find("Car");
    const Transform& bay = engine.Find("Bay")->transform();
    Autopilot pilot(*car.GetComponent<CarController>(), {bay.position(), bay.forward()});
    for (int i = 0; i < 360; ++i) {
      pilot.Drive();
      engine.Tick(1.0 / 60.0);
    }
    return std::pair(car.transform().position(), car.transform().rotation());
  };
  const auto first = drive();
  const auto second = drive();
  EXPECT_EQ(first.first, second.first);
  EXPECT_EQ(first.second, second.second);
}

}  // namespace
