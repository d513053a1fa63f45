#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Graphics quality levels, from "Very Low" (0) to "Ultra" (5). Shadows need level 2 or above;
// higher levels sharpen them. A level outside the list is kept as given and drawn as the
// nearest one.
class QualitySettings {
 public:
  static constexpr std::array<std::string_view, 6> names{"Very Low", "Low",       "Medium",
                                                         "High",     "Very High", "Ultra"};

  static int32_t GetQualityLevel();
  static void SetQualityLevel(int32_t level, bool applyExpensiveChanges = true);

  // For the renderer: the level within the list, and the side of the shadow map (0: none).
  static int32_t EffectiveLevel();
  static int32_t ShadowMapSize();
};
