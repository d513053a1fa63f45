/*
 * Keeps one index into a list of camera objects and switches views by turning those objects on and
 * off. Start takes the index from the first active camera, then lets a stored choice override it;
 * NextCam steps the index and stores it. The stored value is a position in the list, so levels
 * match views only if they list their cameras in the same order.
 */
#include "platform/car/CameraSwitcher.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/KitKeys.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"

namespace {

const ComponentRegistration<CameraSwitcher> registration(
    "CameraSwitcher",
    "Cycles through its cameras, one active at a time, and remembers the player's choice for the "
    "next level.",
    [](auto& type) {
      type.Field("cameras", &CameraSwitcher::cameras,
                 "The cameras, in the order the C key cycles them.")
          .Field("canSwitch", &CameraSwitcher::canSwitch, "Whether camera changes are allowed now.")
          .Operation("NextCam", &CameraSwitcher::NextCam,
                     "Makes the next camera the only active one.");
    });

}  // namespace

void CameraSwitcher::Start() {
  // The scene's active camera is where the cycle starts unless the player chose another.
  for (size_t i = 0; i < cameras.size(); ++i) {
    if (cameras[i] && cameras[i]->activeSelf()) {
      current_ = i;
      break;
    }
  }
  const size_t stored = StoredChoice();
  // Fails both for no choice, which StoredChoice reports as the list's size, and for an index from
  // a longer list; the scene's camera then stays.
  if (stored < cameras.size() && stored != current_) Activate(stored);
}

void CameraSwitcher::NextCam() {
  if (!canSwitch || cameras.empty() || Time::timeScale() == 0.0f) return;  // not while paused
  // Of three cameras, 2 leads to 3 % 3 = 0. The check for an empty list above also keeps this from
  // dividing by zero.
  Activate((current_ + 1) % cameras.size());
  Prefs* prefs = Prefs::Current();
  const std::string& key = KitKeys::Get().cameraChoice;
  // Must follow Activate, which has just moved `current_` to the new camera.
  if (prefs && !key.empty()) prefs->SetInt(key, static_cast<int32_t>(current_));
}

size_t CameraSwitcher::StoredChoice() const {
  const Prefs* prefs = Prefs::Current();
  const std::string& key = KitKeys::Get().cameraChoice;
  const int32_t stored = prefs && !key.empty() ? prefs->GetInt(key, -1) : -1;
  return stored < 0 ? cameras.size() : static_cast<size_t>(stored);
}

void CameraSwitcher::Activate(size_t index) {
  current_ = index;
  // Deactivate first so that two cameras are never live (and tagged main) at once.
  for (size_t i = 0; i < cameras.size(); ++i) {
    if (cameras[i] && i != current_) cameras[i]->SetActive(false);
  }
  if (cameras[current_]) cameras[current_]->SetActive(true);
}
