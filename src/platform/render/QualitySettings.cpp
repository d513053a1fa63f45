#include "platform/render/QualitySettings.h"

#include <algorithm>

namespace {

int32_t level = 3;

}  // namespace

int32_t QualitySettings::GetQualityLevel() {
  return level;
}

void QualitySettings::SetQualityLevel(int32_t newLevel, bool) {
  // Every change takes effect at the next frame, costly or not.
  level = newLevel;
}

int32_t QualitySettings::EffectiveLevel() {
  return std::clamp<int32_t>(level, 0, static_cast<int32_t>(names.size()) - 1);
}

int32_t QualitySettings::ShadowMapSize() {
  constexpr std::array<int32_t, 6> sizes{0, 0, 1024, 1024, 2048, 4096};
  return sizes[static_cast<size_t>(EffectiveLevel())];
}
