#include <gtest/gtest.h>

#include "platform/parking/LotMap.h"
#include "platform/pilot/ParkingPilot.h"
#include "support/VehicleSandbox.h"

namespace {

using ParkingPilotTest = VehicleSandbox;

// The planner and the tracker together, through real physics: the sandbox's bay between a parked
// car, a line of cones and a barrier, from starts that need steering and a turn round.
TEST_F(ParkingPilotTest, ParksInTheSandboxBayWithoutAHitFromAwkwardStarts) {
  const struct {
    const char* what;
    glm::vec3 position;
    float yaw;
  } starts[] = {
      {"off to the side, turned across", {-7, 0, -2}, 60},
      {"facing away from the bay", {0, 0, 0}, 180},
  };
  const CarPose bay = CarPose::Of(engine.Find("Bay")->transform());
  for (const auto& start : starts) {
    SCOPED_TRACE(start.what);
    Place(start.position, start.yaw);
    Run(0.5);
    site->flags = {};
    ParkingPilot pilot(*controller, LotMap::Of(engine, *car), bay);
    ASSERT_EQ(pilot.plan().status, PlanStatus::Found);
    for (int frame = 0; frame < Frames(90.0) && !pilot.arrived(); ++frame) {
      pilot.Drive(static_cast<float>(kFrame));
      engine.Tick(kFrame);
    }
    EXPECT_TRUE(pilot.arrived());
    Run(0.5);
    EXPECT_TRUE(site->holdsCar()) << site->flagsSet() << " flags";
    EXPECT_EQ(site->collisionCount, 0);
  }
}

}  // namespace
