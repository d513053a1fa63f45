/*
 * Puts the player's quality, music and sound choices into effect and keeps them in the saved keys.
 * SetQuality and the two Switch functions apply a new choice and then store it; the ApplySaved
 * functions read it back. The static registration hooks ApplySavedQuality into scene setup, so no
 * menu has to call it.
 */
#include "menu/SoundOptions.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SceneSetup.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Toggle.h"
#include "state/SavedKeys.h"

namespace sound_options {
namespace {

const scene_setup::Registration registration(&ApplySavedQuality);

}  // namespace

void SetQuality(int32_t oneBased) {
  QualitySettings::SetQualityLevel(SaturatingSub(oneBased, 1), true);
  keys::QualitySettings.Set(oneBased);
}

void ApplySavedQuality() {
  // This key holds a zero-based level, where 0 is a real choice, so it must be asked whether it
  // was written. The other key is one-based and 0 means no choice: a stored 3 gives level 2.
  if (keys::Quality.Written()) {
    QualitySettings::SetQualityLevel(keys::Quality.Get(), true);
  } else if (const int32_t oneBased = keys::QualitySettings.Get(); oneBased != 0) {
    QualitySettings::SetQualityLevel(SaturatingSub(oneBased, 1), true);
  }
}

bool MusicOn() {
  return keys::MusicActive.Get() == 0;
}

bool SoundOn() {
  return keys::AudioActive.Get() == 0;
}

void ApplySavedMusic(AudioSource* music) {
  if (music) music->mute = !MusicOn();
}

void ApplySavedSound() {
  AudioListener::setVolume(SoundOn() ? 1.0f : 0.0f);
}

void SwitchMusic(AudioSource* music, bool on) {
  // Without a source only the muting is skipped; the choice is still stored.
  if (music) music->mute = !on;
  keys::MusicActive.Set(on ? 0 : 1);
}

void SwitchSound(bool on) {
  AudioListener::setVolume(on ? 1.0f : 0.0f);
  keys::AudioActive.Set(on ? 0 : 1);
}

const Toggle* ToggleOf(const SceneObject* toggleObject) {
  return toggleObject ? toggleObject->GetComponent<Toggle>() : nullptr;
}

void PlayFromStart(const SceneObject* sourceObject) {
  if (AudioSource* source = sourceObject ? sourceObject->GetComponent<AudioSource>() : nullptr) {
    source->Play();
  }
}

}  // namespace sound_options
