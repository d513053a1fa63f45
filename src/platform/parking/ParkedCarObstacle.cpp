#include "platform/parking/ParkedCarObstacle.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/engine/ComponentRegistry.h"

namespace {

const ComponentRegistration<ParkedCarObstacle> registration("ParkedCarObstacle", [](auto& type) {
  type.Field("alarmLights", &ParkedCarObstacle::alarmLights)
      .Field("alarmSound", &ParkedCarObstacle::alarmSound)
      .Field("flashInterval", &ParkedCarObstacle::flashInterval)
      .Field("flashDuration", &ParkedCarObstacle::flashDuration);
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
  ShowLights(false);
}

void ParkedCarObstacle::ShowLights(bool shown) {
  for (const Ref<SceneObject>& light : alarmLights) {
    if (light) light->SetActive(shown);
  }
}
