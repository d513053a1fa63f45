#include <gtest/gtest.h>

#include "menu/ParkingAids.h"
#include "platform/car/ReverseGuide.h"
#include "platform/parking/ParkingSensors.h"
#include "support/VehicleSandbox.h"

namespace {

TEST(ParkingSensorBeeps, QuickenAsTheObstacleNearsAndHoldBelowThirtyCentimetres) {
  struct Case {
    float distance;
    float interval;  // seconds; 0 a steady tone, negative silence
  };
  constexpr float kRange = 2.5f;
  const Case cases[] = {
      {3.0f, -1.0f},   {2.5f, -1.0f}, {2.49f, 0.797f}, {1.4f, 0.44f},
      {0.31f, 0.083f}, {0.3f, 0.0f},  {0.05f, 0.0f},   {-0.1f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    EXPECT_NEAR(ParkingSensors::BeepInterval(c.distance, kRange), c.interval, 0.005f);
  }
  EXPECT_LT(ParkingSensors::BeepInterval(std::nanf(""), kRange), 0.0f);
}

TEST(ReverseGuidePath, RunsStraightBackOrBendsTheWayTheWheelsAreTurned) {
  constexpr float kWheelbase = 2.6f, kAxle = -1.3f;
  const ReverseGuide::PathPoint straight =
      ReverseGuide::AlongReverse(3.0f, 0.0f, kWheelbase, kAxle);
  EXPECT_NEAR(straight.position.x, 0.0f, 1e-4f);
  EXPECT_NEAR(straight.position.y, kAxle - 3.0f, 1e-4f);
  for (const float steer : {20.0f, -20.0f}) {
    SCOPED_TRACE(steer);
    const ReverseGuide::PathPoint p = ReverseGuide::AlongReverse(3.0f, steer, kWheelbase, kAxle);
    EXPECT_GT(p.position.x * steer, 0.3f);  // backing with the wheels right swings the tail right
    EXPECT_GT(kAxle - p.position.y, 2.5f);  // and still behind the car
    EXPECT_NEAR(glm::length(p.right), 1.0f, 1e-4f);
  }
}

class ParkingSensorsTest : public VehicleSandbox {};

TEST_F(ParkingSensorsTest, MeasureTheBarrierBehindTheCarOnlyWhileSwitchedOn) {
  // The sandbox's side barrier stands across x = -5 near z = 2: back the car up to it.
  Place({-5.0f + 0.15f + 2.1f + 1.2f, 0, 2}, 90.0f);  // facing +x, its tail 1.2 m from the barrier
  auto& sensors = car->AddComponent<ParkingSensors>();
  Run(0.2);
  EXPECT_NEAR(sensors.distances()[4], 1.2f, 0.25f);        // back, centre
  EXPECT_FLOAT_EQ(sensors.distances()[1], sensors.range);  // nothing ahead
  car->AddComponent<ParkingAids>().SetSensors(false);
  Run(0.1);
  EXPECT_FLOAT_EQ(sensors.distances()[4], sensors.range);
}

}  // namespace
