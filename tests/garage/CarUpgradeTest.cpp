#include <gtest/gtest.h>

#include <string>

#include "garage/CarCatalogue.h"
#include "garage/CarGarage.h"
#include "support/VehicleSandbox.h"

namespace {

constexpr glm::vec3 kOpen(-40, 0, -40);  // far from the sandbox's bay and obstacles

// The sandbox with the car and upgrades the save holds, measured on open ground.
class CarUpgradeTest : public VehicleSandbox {
 protected:
  void SetUp() override {}

  void Load(int32_t car, int32_t engine, int32_t brakes) {
    store.prefs.SetInt(car_garage::CarKey(car), car_garage::kOwned);
    store.prefs.SetInt("SelectedCar", car);
    store.prefs.SetInt(car_garage::UpgradeKey(car, UpgradeKind::Engine), engine);
    store.prefs.SetInt(car_garage::UpgradeKey(car, UpgradeKind::Brakes), brakes);
    VehicleSandbox::SetUp();
  }
  void Settle() {
    Place(kOpen);
    Run(1.0);
  }
  // Seconds at full throttle from rest to `kmh`.
  double SecondsTo(float kmh) {
    Settle();
    int frames = 0;
    for (; frames < Frames(20.0) && controller->speed() < kmh; ++frames) Drive(1, 0, false, kFrame);
    return frames * kFrame;
  }
  // Metres on the brake pedal from `kmh` to a standstill.
  float StoppingDistance(float kmh) {
    Settle();
    for (int i = 0; i < Frames(20.0) && controller->speed() < kmh; ++i) Drive(1, 0, false, kFrame);
    const glm::vec3 from = CarPosition();
    for (int i = 0; i < Frames(10.0) && controller->speed() > 0.3f; ++i) {
      Drive(-1, 0, false, kFrame);
    }
    return glm::length(CarPosition() - from);
  }
};

// The top steps pull harder and stop shorter, by no more than their bounds (36 % more torque,
// 45 % more brake), on every car.
TEST_F(CarUpgradeTest, TheTopStepsQuickenAndShortenEveryCarWithinTheirBounds) {
  for (int32_t car = 0; car < static_cast<int32_t>(car_catalogue::Cars().size()); ++car) {
    SCOPED_TRACE(car_catalogue::Car(car).name);
    Load(car, 0, 0);
    const double slow = SecondsTo(15.0f);
    const float longStop = StoppingDistance(15.0f);
    Load(car, 3, 3);
    const double quick = SecondsTo(15.0f);
    const float shortStop = StoppingDistance(15.0f);
    EXPECT_LT(quick, slow * 0.95) << slow << " s, upgraded " << quick << " s";
    EXPECT_GT(quick, slow / 1.36 * 0.9) << slow << " s, upgraded " << quick << " s";
    EXPECT_LT(shortStop, longStop * 0.95f) << longStop << " m, upgraded " << shortStop << " m";
    EXPECT_GT(shortStop, longStop / 1.45f * 0.85f) << longStop << " m, upgraded " << shortStop;
  }
}

TEST(CarUpgrades, NoStepsLeaveTheTuningAsItIsAndASaveCannotPushPastTheTopStep) {
  const CarTuning base = car_catalogue::Car(2).tuning;
  const CarTuning same = car_catalogue::Upgraded(base, {0, 0, 0});
  EXPECT_EQ(same.motorTorque, base.motorTorque);
  EXPECT_EQ(same.topSpeed, base.topSpeed);
  EXPECT_EQ(same.brakeTorque, base.brakeTorque);
  EXPECT_EQ(same.handBrakeTorque, base.handBrakeTorque);
  EXPECT_EQ(same.steerSpeed, base.steerSpeed);
  EXPECT_EQ(same.maxSteerAngle, base.maxSteerAngle);
  struct Case {
    car_catalogue::UpgradeSteps saved;
    car_catalogue::UpgradeSteps meant;
  };
  for (const Case c : {Case{{99, 4, 1000}, {3, 3, 3}}, Case{{-5, -1, 2}, {0, 0, 2}}}) {
    const CarTuning tuned = car_catalogue::Upgraded(base, c.saved);
    const CarTuning expected = car_catalogue::Upgraded(base, c.meant);
    EXPECT_EQ(tuned.motorTorque, expected.motorTorque);
    EXPECT_EQ(tuned.brakeTorque, expected.brakeTorque);
    EXPECT_EQ(tuned.maxSteerAngle, expected.maxSteerAngle);
  }
}

}  // namespace
