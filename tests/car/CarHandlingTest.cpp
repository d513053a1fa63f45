#include <gtest/gtest.h>

#include <string>

#include "garage/CarCatalogue.h"
#include "support/HandlingTrial.h"

namespace {

// What every garage car at every upgrade's bottom and top step must do to be made for parking,
// driven with the keyboard through real physics on the sandbox's open ground.
struct HandlingCase {
  int32_t car;
  int32_t step;
};

class CarHandlingTest : public ::testing::TestWithParam<HandlingCase> {};

TEST_P(CarHandlingTest, ParksAtAParkingPaceStopsWhenLetGoAndSteersQuickly) {
  const HandlingCase c = GetParam();
  SCOPED_TRACE(std::string(car_catalogue::Car(c.car).name) + " at step " + std::to_string(c.step));
  HandlingTrial trial(PARKING_ASSETS_DIR, c.car, c.step);
  const HandlingFigures f = trial.Measure();
  EXPECT_NEAR(f.topForwardKmh, 20.0f, 4.0f);
  EXPECT_NEAR(f.topBackwardKmh, 10.0f, 1.0f);
  EXPECT_LT(f.secondsTo15, 2.5f);  // it still gets going
  EXPECT_LT(f.coastMetresFrom15, 3.0f);
  EXPECT_GT(f.coastMetresFrom15, f.brakeMetresFrom15);  // the brake stops shorter still
  EXPECT_NEAR(f.secondsToLock, 0.3f, 0.1f);
  EXPECT_NEAR(f.secondsBack, 0.3f, 0.1f);
}

std::vector<HandlingCase> EveryCarAtBothEnds() {
  std::vector<HandlingCase> cases;
  for (int32_t car = 0; car < static_cast<int32_t>(car_catalogue::Cars().size()); ++car) {
    cases.push_back({car, 0});
    cases.push_back({car, car_catalogue::kUpgradeSteps});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Garage, CarHandlingTest, ::testing::ValuesIn(EveryCarAtBothEnds()),
                         [](const auto& info) {
                           return std::string(car_catalogue::Car(info.param.car).name) + "Step" +
                                  std::to_string(info.param.step);
                         });

// The upgrades are still felt beyond the pull and the brakes: a little faster at the top step, and
// quicker steering.
TEST(CarHandling, TheTopStepsAreFeltOnEveryCar) {
  for (int32_t car = 0; car < static_cast<int32_t>(car_catalogue::Cars().size()); ++car) {
    SCOPED_TRACE(car_catalogue::Car(car).name);
    const HandlingFigures base = HandlingTrial(PARKING_ASSETS_DIR, car, 0).Measure();
    const HandlingFigures top =
        HandlingTrial(PARKING_ASSETS_DIR, car, car_catalogue::kUpgradeSteps).Measure();
    EXPECT_GT(top.topForwardKmh, base.topForwardKmh + 2.0f);
    EXPECT_LT(top.secondsToLock, base.secondsToLock * 0.85f);
  }
}

}  // namespace
