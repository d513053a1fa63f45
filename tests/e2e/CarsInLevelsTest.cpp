#include <gtest/gtest.h>

#include <string>

#include "level/ParkingManager.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle/CarCatalogue.h"
#include "platform/vehicle/CarGarage.h"
#include "platform/vehicle/LotMap.h"
#include "platform/vehicle/ParkingPilot.h"
#include "state/SavedKeys.h"
#include "support/Journal.h"
#include "support/StoreFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kLevels = 30;

// Every car of the garage, with no upgrades and with every upgrade at its top step, parks in
// every level of the shipped level scene: planned for that car's outline and steering, and driven
// through its own controls.
class CarsInLevelsTest : public ::testing::TestWithParam<int32_t> {
 protected:
  // Whether the car parks in `level` without a hit.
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
    SceneObject* manager = engine.FindWithTag("Manager");
    const auto* parking = manager->GetComponent<ParkingManager>();
    auto* controller = engine.FindObjectOfType<CarController>();
    PathPlanner::Settings settings;
    settings.maxMilliseconds = 0;  // the same drive however loaded the machine is
    ParkingPilot pilot(*controller, LotMap::Of(engine, controller->sceneObject()),
                       CarPose::Of(manager->parent()->Find("Bay")->transform()), settings);
    for (int frame = 0; frame < 90 * 60 && !parking->finished() && pilot.Drive(kFrame); ++frame) {
      engine.Tick(kFrame);
    }
    return parking->finished() && parking->CollisionCount == 0;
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
