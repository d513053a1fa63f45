/*
 * Cycles through a list of scene cameras, keeping an index of the current one: Start finds where
 * to begin, and NextCam steps on and switches the objects to match.
 */
#include "platform/vehicle/CameraSwitcher.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Time.h"

namespace {

const ComponentRegistration<CameraSwitcher> registration("CameraSwitcher", [](auto& type) {
  type.Field("cameras", &CameraSwitcher::cameras)
      .Field("canSwitch", &CameraSwitcher::canSwitch)
      .Operation("NextCam", &CameraSwitcher::NextCam);
});

}  // namespace

void CameraSwitcher::Start() {
  // The scene's active camera is where the cycle starts.
  for (size_t i = 0; i < cameras.size(); ++i) {
    if (cameras[i] && cameras[i]->activeSelf()) {
      current_ = i;
      return;
    }
  }
}

void CameraSwitcher::NextCam() {
  if (!canSwitch || cameras.empty() || Time::timeScale() == 0.0f) return;  // not while paused
  // Wraps at the end: with 3 cameras, 2 goes to 3 % 3 = 0. The empty check above keeps the divisor
  // from being zero.
  current_ = (current_ + 1) % cameras.size();
  for (size_t i = 0; i < cameras.size(); ++i) {
    if (cameras[i]) cameras[i]->SetActive(i == current_);
  }
}
