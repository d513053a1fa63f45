#include <gtest/gtest.h>

#include <string>

#include "level/ParkingManager.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle/CarCatalogue.h"
#include "platform/vehicle/CarGarage.h"
#include "state/SavedKeys.h"
#include "support/Journal.h"
#include "support/LevelDriver.h"
#include "support/StoreFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kLevels = 12;

// Every car of the garage, with no upgrades and with every upgrade at its top step, parks in
// every level of the shipped level scene, driven through the player's controls.
class CarsInLevelsTest : public ::testing::TestWithParam<int32_t> {
 protected:
  // Whether the car parks in `level` within a minute.
  static bool Parks(int32_t car, int32_t steps, int32_t level) {
    TemporaryStore store;
    LogLines quiet;
    Engine engine{PARKING_ASSETS_DIR};
    keys::FirstRun.Set(3);
    keys::firstgdpr.Set(4);
    keys::CarFuel.Set(100);
    keys::LevelNum.Set(kLevels);
    keys::LevelID.Set(level);
    store.prefs.SetInt(car_garage::CarKey(car), car_garage::kOwned);
    store.prefs.SetInt("SelectedCar", car);
    for (const UpgradeKind kind : {UpgradeKind::Engine, UpgradeKind::Brakes, UpgradeKind::Steering})
      store.prefs.SetInt(car_garage::UpgradeKey(car, kind), steps);
    if (!engine.LoadSceneNow("Game")) return false;
    for (int i = 0; i < 30; ++i) engine.Tick(kFrame);
    const auto* parking = engine.FindWithTag("Manager")->GetComponent<ParkingManager>();
    LevelDriver driver(engine);
    for (int frame = 0; frame < 60 * 60 && !parking->finished(); ++frame) {
      driver.Drive();
      engine.Tick(kFrame);
    }
    return parking->finished();
  }
};

TEST_P(CarsInLevelsTest, ParksInEveryLevelAtBothEndsOfItsUpgrades) {
  const int32_t car = GetParam();
  for (const int32_t steps : {0, car_catalogue::kUpgradeSteps}) {
    for (int32_t level = 0; level < kLevels; ++level) {
      EXPECT_TRUE(Parks(car, steps, level))
          << car_catalogue::Car(car).name << ", upgrade steps " << steps << ", level " << level;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Garage, CarsInLevelsTest,
                         ::testing::Range(0, static_cast<int32_t>(car_catalogue::Cars().size())));

}  // namespace
