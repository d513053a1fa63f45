#include "platform/vehicle/StatisticsScreen.h"

#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Prefs.h"

namespace {

const ComponentRegistration<StatisticsScreen> registration("StatisticsScreen", [](auto& type) {
  using S = StatisticsScreen;
  type.Field("passedText", &S::passedText)
      .Field("unlockedText", &S::unlockedText)
      .Field("failedText", &S::failedText)
      .Field("collisionsText", &S::collisionsText)
      .Field("experienceText", &S::experienceText);
});

int32_t Saved(const char* key) {
  const Prefs* prefs = Prefs::Current();
  return prefs ? prefs->GetInt(key) : 0;
}

std::string Number(const char* key) {
  return std::to_string(Saved(key));
}

}  // namespace

void StatisticsScreen::OnEnable() {
  SetText(passedText, Number("TotalPassed"));
  SetText(unlockedText, Number("PassedLevels"));
  SetText(failedText, Number("TotalFailed"));
  SetText(collisionsText, Number("TotalCollisions"));
  SetText(experienceText, "Level " + Number("Levelxpup") + "  (" + Number("LevelXP") + "/" +
                              Number("LevelXPtoUp") + " xp)");
}
