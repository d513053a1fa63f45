/*
 * Brings a menu's switches, music and sounds in line with the save as it wakes, and fills the
 * failure screen's lines. Later presses are passed to sound_options, which does the switching;
 * this class only supplies the menu's music and the toggle's state.
 */
#include "menu/SoundManagment.h"

#include <string>

#include "menu/SoundOptions.h"
#include "platform/engine/ComponentRegistry.h"
#include "state/SavedKeys.h"
#include "state/Wallet.h"

namespace {

const ComponentRegistration<SoundManagment> registration(
    "SoundManagment",
    "A menu's music and sound switches, set from the save, and the failure screen's money and "
    "experience lines.",
    [](auto& type) {
      using S = SoundManagment;
      type.Field("soundsetting", &S::soundsetting, "The menu's music and its two switches.")
          .Field("failedsetting", &S::failedsetting, "The failure screen's labels.")
          .Operation("QualitySetting", &S::QualitySetting, "Sets the graphics quality level.")
          .Operation("DisableMusic", &S::DisableMusic,
                     "Switches the music by the given toggle's state.")
          .Operation("DisableAudio", &S::DisableAudio,
                     "Switches the sounds by the given toggle's state.")
          .Operation("Soundclick", &S::Soundclick,
                     "Plays the given object's sound from its start.");
    });

}  // namespace

void SoundManagment::Awake() {
  // Setting a switch runs what is wired to it, which stores the value the save already holds.
  if (Toggle* sound = soundsetting.toggleSound.get()) sound->setIsOn(sound_options::SoundOn());
  if (Toggle* music = soundsetting.toggleMusic.get()) music->setIsOn(sound_options::MusicOn());
  sound_options::ApplySavedMusic(soundsetting.menuMusic.get());
  sound_options::ApplySavedSound();
  // A menu without failure labels leaves the list empty, and entry 0 may only be read once that is
  // ruled out.
  if (!failedsetting.failedtext.empty()) {
    Wallet::Get().Show(failedsetting.failedtext[0], coin_wording::kScores);
  }
  // Written once, on waking: 40 saved points read "LevelXP: 40", and nothing in this class
  // refreshes the line later.
  SetFailedLine(1, "LevelXP: " + std::to_string(keys::LevelXP.Get()));
}

void SoundManagment::SetFailedLine(size_t entry, const std::string& text) const {
  // A list too short for the entry is skipped, so a screen with a single label shows just the
  // money.
  if (entry < failedsetting.failedtext.size()) SetText(failedsetting.failedtext[entry], text);
}

void SoundManagment::QualitySetting(int32_t level) {
  sound_options::SetQuality(level);
}

void SoundManagment::DisableMusic(SceneObject* toggle) {
  // The new state is read from the toggle itself, so it must have flipped before this runs; if no
  // toggle is found, nothing changes.
  if (const Toggle* widget = sound_options::ToggleOf(toggle)) {
    sound_options::SwitchMusic(soundsetting.menuMusic.get(), widget->isOn());
  }
}

void SoundManagment::DisableAudio(SceneObject* toggle) {
  if (const Toggle* widget = sound_options::ToggleOf(toggle)) {
    sound_options::SwitchSound(widget->isOn());
  }
}

void SoundManagment::Soundclick(SceneObject* source) {
  sound_options::PlayFromStart(source);
}
