/*
 * Fills a statistics panel with saved totals, level progress and the selected car's figures.
 * OnEnable does all the work in one pass: counters come from the saved preferences through Saved
 * and Number, and the car's texts from the garage and the catalogue. Nothing here refreshes the
 * texts while the panel stays open.
 */
#include "platform/vehicle/StatisticsScreen.h"

#include <algorithm>
#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Prefs.h"
#include "platform/vehicle/CarCatalogue.h"
#include "platform/vehicle/CarGarage.h"

namespace {

const ComponentRegistration<StatisticsScreen> registration("StatisticsScreen", [](auto& type) {
  using S = StatisticsScreen;
  type.Field("passedText", &S::passedText)
      .Field("unlockedText", &S::unlockedText)
      .Field("failedText", &S::failedText)
      .Field("collisionsText", &S::collisionsText)
      .Field("experienceText", &S::experienceText)
      .Field("carNameText", &S::carNameText)
      .Field("speedText", &S::speedText)
      .Field("accelerationText", &S::accelerationText)
      .Field("brakingText", &S::brakingText)
      .Field("levelCount", &S::levelCount);
});

int32_t Saved(const char* key) {
  const Prefs* prefs = Prefs::Current();
  // With no preferences store the counters read as 0, so the panel still fills.
  return prefs ? prefs->GetInt(key) : 0;
}

std::string Number(const char* key) {
  return std::to_string(Saved(key));
}

}  // namespace

void StatisticsScreen::OnEnable() {
  SetText(passedText, Number("TotalPassed"));
  // "LevelNum" counts one past the last level once that one is completed.
  SetText(unlockedText, std::to_string(std::clamp(Saved("LevelNum"), 0, levelCount)));
  SetText(failedText, Number("TotalFailed"));
  SetText(collisionsText, Number("TotalCollisions"));
  // Saved values of 3, 40 and 100 read "Level 3  (40/100 xp)".
  SetText(experienceText, "Level " + Number("Levelxpup") + "  (" + Number("LevelXP") + "/" +
                              Number("LevelXPtoUp") + " xp)");
  const int32_t car = car_garage::Selected();
  const CarModel& model = car_catalogue::Car(car);
  // The car's tuning goes into the figures, so the texts describe the player's car and not just
  // the bare model.
  const car_catalogue::FigureTexts figures =
      car_catalogue::Describe(car_catalogue::FiguresOf(model, car_garage::TuningOf(car)));
  SetText(carNameText, model.name);
  SetText(speedText, figures.speed);
  SetText(accelerationText, figures.acceleration);
  SetText(brakingText, figures.braking);
}
