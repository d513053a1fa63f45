#pragma once

#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/parking/Obstacle.h"

class AudioSource;

// A parked car: counts hits like any obstacle, and also flashes its own alarm lights and sounds
// its own alarm. It fails the level at the fourth hit whatever the level's limit, without an
// interstitial and without saving the fuel.
class ParkedCarObstacle : public Obstacle {
 public:
  std::vector<Ref<SceneObject>> alarmLights;  // shown and hidden in turn while the alarm is on
  Ref<AudioSource> alarmSound;
  float flashInterval = 0.25f;  // seconds each light stays on or off
  float flashDuration = 3.0f;   // seconds of flashing after a hit

 protected:
  FailureRule failureRule(const ParkingSite& site) const override;
  void OnCountedHit() override;

 private:
  Routine Flash();
  void ShowLights(bool shown);

  RoutineHandle flashing_;
};
