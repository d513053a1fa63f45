#pragma once

#include <string>

#include "platform/engine/Component.h"

// The level being played, on the HUD: "Level 3" while "LevelID" holds 2. Written into the Text on
// its own object at creation; the level loader comes first in the scene and has settled the index
// by then (a chosen level past the last one reads as the first).
class LevelNumberLabel : public Component {
 public:
  std::string prefix = "Level ";

  void Awake() override;
};
