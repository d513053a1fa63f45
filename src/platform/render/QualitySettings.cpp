/*
 * Holds two level numbers, the one asked for and the one whose costly settings are in force, and
 * mixes their two table rows into the settings to draw with.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>

namespace {

constexpr int32_t kDefaultLevel = 3;

int32_t level = kDefaultLevel;
int32_t costlyLevel = kDefaultLevel;  // the level whose costly settings are in force

}  // namespace

int32_t QualitySettings::GetQualityLevel() {
  return level;
}

void QualitySettings::SetQualityLevel(int32_t newLevel, bool applyExpensiveChanges) {
  level = newLevel;
  // Stored clamped, so Current() can index the table with it: a request for 9 puts 5 here while
  // level stays 9.
  if (applyExpensiveChanges) costlyLevel = EffectiveLevel();
}

int32_t QualitySettings::EffectiveLevel() {
  return std::clamp<int32_t>(level, 0, static_cast<int32_t>(names.size()) - 1);
}

QualitySettings::Level QualitySettings::Current() {
  Level current = levels[static_cast<size_t>(EffectiveLevel())];
  const Level& costly = levels[static_cast<size_t>(costlyLevel)];
  current.samples = costly.samples;
  current.renderScale = costly.renderScale;
  return current;
}

void QualitySettings::SceneSwitched() {
  costlyLevel = EffectiveLevel();
}
