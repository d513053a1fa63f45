/*
 * Gives a parked car its own hit limit and a light show on top of the base class's counting. A
 * counted hit plays the alarm and restarts the Flash routine, which toggles the lights until its
 * time is up and leaves them hidden.
 */
#include "platform/parking/ParkedCarObstacle.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/engine/ComponentRegistry.h"

namespace {

const ComponentRegistration<ParkedCarObstacle> registration(
    "ParkedCarObstacle",
    "A parked car: counts hits like any obstacle, flashes its alarm lights and sounds its alarm; "
    "the fourth hit fails the level.",
    [](auto& type) {
      type.Field("alarmLights", &ParkedCarObstacle::alarmLights,
                 "The lights flashed in turn while the alarm is on.")
          .Field("alarmSound", &ParkedCarObstacle::alarmSound, "The car's alarm.")
          .Field("flashInterval", &ParkedCarObstacle::flashInterval,
                 "Seconds each light stays on or off.")
          .Field("flashDuration", &ParkedCarObstacle::flashDuration,
                 "Seconds of flashing after a hit.");
    });

constexpr int32_t kParkedCarLimit = 4;
// Keeps a zero or negative interval in a scene from flashing every frame forever.
constexpr float kShortestFlash = 0.05f;

}  // namespace

Obstacle::FailureRule ParkedCarObstacle::failureRule(const ParkingSite&) const {
  return {kParkedCarLimit, false};
}

void ParkedCarObstacle::OnCountedHit() {
  if (alarmSound) alarmSound->Play();
  // Ends a run still going from an earlier hit, so that two routines never switch the same lights
  // against each other.
  StopRoutine(flashing_);
  flashing_ = StartRoutine(Flash());
}

Routine ParkedCarObstacle::Flash() {
  const float interval = std::max(flashInterval, kShortestFlash);
  bool shown = true;
  for (float elapsed = 0.0f; elapsed < flashDuration; elapsed += interval) {
    ShowLights(shown);
    shown = !shown;
    co_await WaitForSeconds{interval};
  }
  // An odd number of steps ends lit, as 0.75 s at 0.25 s each does (on, off, on), so the lights
  // are hidden here.
  ShowLights(false);
}

void ParkedCarObstacle::ShowLights(bool shown) {
  for (const Ref<SceneObject>& light : alarmLights) {
    if (light) light->SetActive(shown);
  }
}
