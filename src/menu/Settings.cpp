/*
 * Fills two drop-downs with the platform's quality levels and display modes, and saves what the
 * player picks. Awake builds the entries, so it must run before Start selects one of them by
 * index. The save holds list positions, not names or sizes, which ties a stored choice to the
 * order of the entries.
 */
#include "menu/Settings.h"

#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Screen.h"
#include "state/SavedKeys.h"

namespace {

const ComponentRegistration<Settings> registration("Settings", [](auto& type) {
  type.Field("AmbientSound", &Settings::AmbientSound)
      .Field("Shaft", &Settings::Shaft)
      .Field("amplifyColor", &Settings::amplifyColor)
      .Field("resolutionDrop", &Settings::resolutionDrop)
      .Field("qualityDrop", &Settings::qualityDrop)
      .Operation("SetQualityLevel", &Settings::SetQualityLevel)
      .Operation("SetResolution", &Settings::SetResolution);
});

// 1280 by 720 gives "1280 x 720". Modes that differ in something other than size read the same and
// are told apart only by their position.
std::string ModeName(const Resolution& mode) {
  return std::to_string(mode.width) + " x " + std::to_string(mode.height);
}

}  // namespace

// The entries are the platform's: its quality levels and the display's modes.
void Settings::Awake() {
  if (Dropdown* quality = qualityDrop.get()) {
    // Replaces whatever entries the drop-down had, in the order of the quality names, so that an
    // entry's index is also its level.
    quality->options.assign(QualitySettings::names.begin(), QualitySettings::names.end());
    quality->RefreshShownValue();
  }
  if (Dropdown* resolution = resolutionDrop.get()) {
    resolution->options.clear();
    for (const Resolution& mode : Screen::resolutions()) {
      resolution->options.push_back(ModeName(mode));
    }
    resolution->RefreshShownValue();
  }
}

void Settings::Start() {
  if (Dropdown* quality = qualityDrop.get()) {
    // Until the player has chosen here, the list shows the level in force and changes nothing.
    if (keys::Quality.Written()) {
      quality->setValue(keys::Quality.Get());
    } else {
      quality->SetValueWithoutNotify(QualitySettings::EffectiveLevel());
    }
  }
  if (Dropdown* resolution = resolutionDrop.get()) resolution->setValue(keys::Resolution.Get());
}

void Settings::SetQualityLevel() {
  const Dropdown* quality = qualityDrop.get();
  if (!quality) return;
  // Once this key is written, Start shows the saved choice instead of the level in force.
  keys::Quality.Set(quality->value());
  QualitySettings::SetQualityLevel(quality->value(), false);
}

void Settings::SetResolution() {
  if (const Dropdown* resolution = resolutionDrop.get()) keys::Resolution.Set(resolution->value());
}
