/*
 * Fills the statistics labels from saved values when the screen is enabled. The player's totals
 * come straight from integer keys, while the car's figures are computed from its catalogue model
 * and its tuning. There is no Update here, so a value that changes while the screen is open shows
 * once it is enabled again.
 */
#include "garage/StatisticsScreen.h"

#include <algorithm>
#include <string>

#include "garage/CarCatalogue.h"
#include "garage/CarGarage.h"
#include "platform/engine/ComponentRegistry.h"
#include "state/SavedKeys.h"

namespace {

const ComponentRegistration<StatisticsScreen> registration(
    "StatisticsScreen",
    "The garage's statistics: the player's totals and experience beside the figures of the car "
    "that drives.",
    [](auto& type) {
      using S = StatisticsScreen;
      type.Field("passedText", &S::passedText, "Shows the levels completed.")
          .Field("unlockedText", &S::unlockedText, "Shows the levels the player can pick.")
          .Field("failedText", &S::failedText, "Shows the failed attempts.")
          .Field("collisionsText", &S::collisionsText, "Shows the collisions over all levels.")
          .Field("experienceText", &S::experienceText,
                 "Shows the experience level and the points toward the next.")
          .Field("carNameText", &S::carNameText, "Shows the name of the car that drives.")
          .Field("speedText", &S::speedText, "Shows the car's top speed.")
          .Field("accelerationText", &S::accelerationText,
                 "Shows the car's time from 0 to 15 km/h.")
          .Field("brakingText", &S::brakingText, "Shows the car's stopping distance from 15 km/h.")
          .Field("levelCount", &S::levelCount,
                 "How many levels the game holds; caps the unlocked count.");
    });

std::string Number(const keys::IntKey& key) {
  return std::to_string(key.Get());
}

}  // namespace

void StatisticsScreen::OnEnable() {
  SetText(passedText, Number(keys::TotalPassed));
  // "LevelNum" counts one past the last level once that one is completed.
  SetText(unlockedText, std::to_string(std::clamp(keys::LevelNum.Get(), 0, levelCount)));
  SetText(failedText, Number(keys::TotalFailed));
  SetText(collisionsText, Number(keys::TotalCollisions));
  // Level 2 with 40 of 100 points reads "Level 2  (40/100 xp)".
  SetText(experienceText, "Level " + Number(keys::Levelxpup) + "  (" + Number(keys::LevelXP) + "/" +
                              Number(keys::LevelXPtoUp) + " xp)");
  // The figures follow the selected car, even if the garage is showing another.
  const int32_t car = car_garage::Selected();
  const CarModel& model = car_catalogue::Car(car);
  // FiguresOf takes the tuning too, so bought upgrades count; UpgradeShop makes the same calls,
  // which keeps both screens in agreement.
  const car_catalogue::FigureTexts figures =
      car_catalogue::Describe(car_catalogue::FiguresOf(model, car_garage::TuningOf(car)));
  SetText(carNameText, model.name);
  SetText(speedText, figures.speed);
  SetText(accelerationText, figures.acceleration);
  SetText(brakingText, figures.braking);
}
