/*
 * Plays or stops a level's ambient sound once, at the start, by the saved setting.
 */
#include "menu/SettingsLoader.h"

#include "platform/engine/ComponentRegistry.h"
#include "state/SavedKeys.h"

namespace {

const ComponentRegistration<SettingsLoader> registration(
    "SettingsLoader", "Starts a level's ambient street sound when the settings ask for it.",
    [](auto& type) {
      type.Field("AmbiantSound", &SettingsLoader::AmbiantSound, "The ambient street sound.");
    });

}  // namespace

void SettingsLoader::Start() {
  AudioSource* ambient = AmbiantSound.get();
  if (!ambient) return;
  // Only a stored 3 plays the sound; any other value, 0 included, stops the source.
  if (keys::AmbientSound.Get() == 3) {
    ambient->Play();
  } else {
    ambient->Stop();
  }
}
