#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

// The garage's statistics: the player's totals and experience beside the figures of the car that
// drives (with its upgrades), read from the save each time the screen is shown.
class StatisticsScreen : public Component {
 public:
  Ref<Text> passedText;      // levels completed, all attempts
  Ref<Text> unlockedText;    // levels the player can pick: the unlocked ones, up to levelCount
  Ref<Text> failedText;      // failed attempts
  Ref<Text> collisionsText;  // collisions, all levels
  Ref<Text> experienceText;  // experience level and points toward the next
  Ref<Text> carNameText;
  Ref<Text> speedText;         // top speed
  Ref<Text> accelerationText;  // 0 to 15 km/h
  Ref<Text> brakingText;       // stopping distance from 15 km/h
  int32_t levelCount = 0;      // the levels the game holds (set in the scene)

  void OnEnable() override;
};
