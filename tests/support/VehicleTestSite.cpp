/*
 * Builds a small parking manager for the vehicle kit under one tagged object, with its screens,
 * label and sound, and adds collisions and failures to the saved totals. The site keeps only a
 * pointer to the journal, so the caller's journal must outlive it.
 */
#include "support/VehicleTestSite.h"

#include <algorithm>

#include "platform/engine/MathUtil.h"
#include "state/SavedKeys.h"

// Kept the way the game keeps them, so that the kit's tests read the same saved totals.
void TestParkingSite::RecordCollision() {
  keys::TotalCollisions.Set(SaturatingAdd(keys::TotalCollisions.Get(), 1));
}

void TestParkingSite::RecordFailure() {
  keys::TotalFailed.Set(SaturatingAdd(keys::TotalFailed.Get(), 1));
}

int TestParkingSite::flagsSet() const {
  // holdsCar() compares this count with 6, the size of the array, so one cleared flag is enough
  // for false.
  return static_cast<int>(std::count(flags.begin(), flags.end(), true));
}

TestParkingSite& AddTestParkingSite(Engine& engine, Journal& journal) {
  SceneObject& manager = engine.CreateObject("Manager");
  manager.setTag("Manager");
  auto child = [&](const char* name, bool active) -> SceneObject& {
    SceneObject& object = manager.AddChild(std::make_unique<SceneObject>(name));
    object.SetActive(active);
    return object;
  };
  auto& site = manager.AddComponent<TestParkingSite>();
  site.journal = &journal;
  site.failureScreen = &child("FailedMenu", false);
  site.drivingControls = &child("Controls", true);
  site.hint = &child("Helper", false);
  site.label = &child("Count", true).AddComponent<Text>();
  auto& alarm = child("Alarm", true).AddComponent<AudioSource>();
  // Turned off so that the alarm does not start by itself.
  alarm.playOnAwake = false;
  alarm.clip = AudioClip::Named("Alarm");
  site.alarm = &alarm;
  return site;
}
