/*
 * Plays a clip through a voice of the AudioSystem's mixer. Awake registers the source with the
 * system, the first play acquires a voice, and later plays reuse it. From then on the system's
 * Render calls SyncSettings to pass field changes to the mixer, until ReleaseVoice gives the voice
 * back.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace {

Mixer::Settings SettingsOf(const AudioSource& s) {
  return {s.volume, s.pitch, s.loop, s.mute};
}

}  // namespace

AudioSource::~AudioSource() {
  ReleaseVoice();
}

void AudioSource::Awake() {
  if (Engine* world = sceneObject().world()) {
    system_ = &world->GetOrAddSubsystem<AudioSystem>();
    system_->Register(this);
  }
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  ReleaseVoice();
}

// Runs Awake itself if a play comes before it. False means there is no world or no voice was
// given, and the play is dropped.
bool AudioSource::EnsureVoice() {
  if (!system_) Awake();
  if (!system_) return false;
  if (voice_ < 0) voice_ = system_->mixer().Acquire();
  return voice_ >= 0;
}

// Runs from OnDestroy and again from the destructor; the cleared system_ makes the second call
// return at once. Unregistering keeps Render from reaching a destroyed source.
void AudioSource::ReleaseVoice() {
  if (!system_) return;
  system_->Unregister(this);
  if (voice_ >= 0) system_->mixer().Release(voice_);
  voice_ = -1;
  system_ = nullptr;
}

void AudioSource::Play() {
  if (EnsureVoice()) system_->mixer().Play(voice_, clip, SettingsOf(*this));
}

void AudioSource::PlayOneShot(AudioClipRef one) {
  if (EnsureVoice()) system_->mixer().Play(voice_, std::move(one), SettingsOf(*this));
}

void AudioSource::Pause() {
  if (system_) system_->mixer().SetPaused(voice_, true);
}

void AudioSource::UnPause() {
  if (system_) system_->mixer().SetPaused(voice_, false);
}

void AudioSource::Stop() {
  if (system_) system_->mixer().Stop(voice_);
}

bool AudioSource::isPlaying() const {
  return system_ && system_->mixer().IsPlaying(voice_);
}

bool AudioSource::isPaused() const {
  return system_ && system_->mixer().IsPaused(voice_);
}

float AudioSource::time() const {
  return system_ ? system_->mixer().Time(voice_) : 0.0f;
}

void AudioSource::SyncSettings() {
  // A voice is held only while system_ is set, so testing the voice covers both.
  if (voice_ >= 0) system_->mixer().Tune(voice_, SettingsOf(*this));
}

namespace {

const ComponentRegistration<AudioSource> registration("AudioSource", [](auto& type) {
  type.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("mute", &AudioSource::mute)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Operation("Play", &AudioSource::Play)
      .Operation("Pause", &AudioSource::Pause)
      .Operation("UnPause", &AudioSource::UnPause)
      .Operation("Stop", &AudioSource::Stop);
});

}  // namespace
