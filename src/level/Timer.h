#pragma once

#include <cstdint>

#include "level/LevelAttempt.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

// The elapsed-time label of a level: minutes, seconds and hundredths of scaled game time since
// the timer started, so it stands still while the game is paused, and for good once the level is
// scored or failed.
class Timer : public Component {
 public:
  Ref<Text> timerLabel;

  void Start() override;
  void Update() override;

 private:
  float timecount = 0.0f;
  float starttime = 0.0f;
  int32_t fraction = 0;
  int32_t minutes = 0;
  int32_t seconds = 0;
  LevelAttempt attempt_;
};
