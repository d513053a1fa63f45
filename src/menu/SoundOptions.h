#pragma once

#include <cstdint>

class AudioSource;
class SceneObject;
class Toggle;

// The sound and graphics options the garage and the level menus share. Two flags are stored
// inverted: "MusicActive" 1 means the music is muted, "AudioActive" 1 means all sound is off.
namespace sound_options {

// Applies quality level `oneBased` − 1 with its costly changes at once and stores `oneBased`.
void SetQuality(int32_t oneBased);

// The stored quality, applied with its costly changes at every scene switch before the scene's
// objects are made, so that a run started in any scene draws the player's choice: the level
// scenes' drop-down choice ("Quality") where the player made one, as their settings panel shows
// it, else the garage's ("QualitySettings"), else the default level. The garage applies its own
// choice again at its creation.
void ApplySavedQuality();

// The saved choices, applied: the music muted or not, the listener's volume.
void ApplySavedMusic(AudioSource* music);
void ApplySavedSound();
bool MusicOn();
bool SoundOn();

// A switch turned on or off: applied and stored.
void SwitchMusic(AudioSource* music, bool on);
void SwitchSound(bool on);

// The toggle widget on `toggleObject`, or null.
const Toggle* ToggleOf(const SceneObject* toggleObject);

// Plays the audio source on `sourceObject` from its start.
void PlayFromStart(const SceneObject* sourceObject);

}  // namespace sound_options
