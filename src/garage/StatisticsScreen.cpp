#include "garage/StatisticsScreen.h"

#include <algorithm>
#include <string>

#include "garage/CarCatalogue.h"
#include "garage/CarGarage.h"
#include "platform/engine/ComponentRegistry.h"
#include "state/SavedKeys.h"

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
  SetText(experienceText, "Level " + Number(keys::Levelxpup) + "  (" + Number(keys::LevelXP) + "/" +
                              Number(keys::LevelXPtoUp) + " xp)");
  const int32_t car = car_garage::Selected();
  const CarModel& model = car_catalogue::Car(car);
  const car_catalogue::FigureTexts figures =
      car_catalogue::Describe(car_catalogue::FiguresOf(model, car_garage::TuningOf(car)));
  SetText(carNameText, model.name);
  SetText(speedText, figures.speed);
  SetText(accelerationText, figures.acceleration);
  SetText(brakingText, figures.braking);
}
