/*
 * Fills the two drop-downs from the platform, then selects the saved entries. Awake must fill the
 * lists before Start selects, because the save holds positions in those lists. A new choice comes
 * back through the two setters: quality is saved and applied at once, while resolution is only
 * saved here.
 */
#include "menu/Settings.h"

#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Screen.h"
#include "state/SavedKeys.h"

namespace {

const ComponentRegistration<Settings> registration(
    "Settings",
    "A settings screen: graphics quality and screen resolution drop-downs, kept in the save.",
    [](auto& type) {
      type.Field("AmbientSound", &Settings::AmbientSound, "Kept for older scene files; not used.")
          .Field("Shaft", &Settings::Shaft, "Kept for older scene files; not used.")
          .Field("amplifyColor", &Settings::amplifyColor, "Kept for older scene files; not used.")
          .Field("resolutionDrop", &Settings::resolutionDrop,
                 "The drop-down of screen resolutions.")
          .Field("qualityDrop", &Settings::qualityDrop, "The drop-down of graphics quality levels.")
          .Operation("SetQualityLevel", &Settings::SetQualityLevel,
                     "Applies and saves the quality chosen in the drop-down.")
          .Operation("SetResolution", &Settings::SetResolution,
                     "Saves the resolution chosen in the drop-down.");
    });

std::string ModeName(const Resolution& mode) {
  return std::to_string(mode.width) + " x " + std::to_string(mode.height);
}

}  // namespace

// The entries are the platform's: its quality levels and the display's modes.
void Settings::Awake() {
  if (Dropdown* quality = qualityDrop.get()) {
    // Replaces whatever entries the scene gave the drop-down, so that an entry's position is also
    // the quality level that SetQualityLevel passes on.
    quality->options.assign(QualitySettings::names.begin(), QualitySettings::names.end());
    quality->RefreshShownValue();
  }
  if (Dropdown* resolution = resolutionDrop.get()) {
    resolution->options.clear();
    for (const Resolution& mode : Screen::resolutions()) {
      // Entry i is the display's mode i, so the saved resolution is a position in this list and
      // not a size; a mode of 1280 by 720 reads "1280 x 720".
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
      // Setting it with notice could run SetQualityLevel, which would write the key; the level
      // merely in force would then count as the player's choice from the next visit on.
      quality->SetValueWithoutNotify(QualitySettings::EffectiveLevel());
    }
  }
  if (Dropdown* resolution = resolutionDrop.get()) resolution->setValue(keys::Resolution.Get());
}

void Settings::SetQualityLevel() {
  const Dropdown* quality = qualityDrop.get();
  // Without the drop-down there is no value to take, so the saved and the active level both stay
  // as they are.
  if (!quality) return;
  keys::Quality.Set(quality->value());
  QualitySettings::SetQualityLevel(quality->value(), false);
}

void Settings::SetResolution() {
  if (const Dropdown* resolution = resolutionDrop.get()) keys::Resolution.Set(resolution->value());
}
