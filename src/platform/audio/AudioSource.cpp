/*
 * Ties a sound component to a single voice of the shared mixer. The voice is taken at the first
 * play, not on waking, and is kept through Stop and Pause until the component goes; `voice_` is -1
 * while there is none. Playing hands the mixer a snapshot of the fields, and later changes to them
 * reach it through SyncSettings, which the audio system calls on its registered sources.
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
  // Without a world the source stays unregistered, and EnsureVoice tries again at the next play.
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

bool AudioSource::EnsureVoice() {
  if (!system_) Awake();
  if (!system_) return false;
  // When all the mixer's voices are taken this stays -1: the play is dropped, and the next one
  // asks again.
  if (voice_ < 0) voice_ = system_->mixer().Acquire();
  return voice_ >= 0;
}

void AudioSource::ReleaseVoice() {
  if (!system_) return;
  // The system holds bare pointers, so a source must leave its list before it dies.
  system_->Unregister(this);
  if (voice_ >= 0) system_->mixer().Release(voice_);
  voice_ = -1;
  // Clearing this last lets OnDestroy and the destructor both release: the second call returns at
  // once.
  system_ = nullptr;
}

void AudioSource::Play() {
  if (EnsureVoice()) system_->mixer().Play(voice_, clip, SettingsOf(*this));
}

void AudioSource::PlayOneShot(AudioClipRef one) {
  // The source's own settings go along, `loop` included.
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
  // A voice is only held while `system_` is set, since both are given up together, so this one
  // check covers both.
  if (voice_ >= 0) system_->mixer().Tune(voice_, SettingsOf(*this));
}

namespace {

const ComponentRegistration<AudioSource> registration(
    "AudioSource", "Plays one clip at a time, with its volume, pitch, loop and mute.",
    [](auto& type) {
      type.Field("clip", &AudioSource::clip,
                 "The clip to play, by name (\"Alarm\", \"Music\", ...).")
          .Field("volume", &AudioSource::volume, "Loudness, 0 silent to 1 full.")
          .Field("pitch", &AudioSource::pitch, "Playback speed and pitch, 1 as recorded.")
          .Field("loop", &AudioSource::loop, "Plays the clip over and over.")
          .Field("mute", &AudioSource::mute, "Silences the source while it keeps playing.")
          .Field("playOnAwake", &AudioSource::playOnAwake, "Starts playing when the object shows.")
          .Field("spatialBlend", &AudioSource::spatialBlend,
                 "Kept for scene files that set it; sounds are not placed in space.")
          .Operation("Play", &AudioSource::Play, "Plays the clip from its start.")
          .Operation("Pause", &AudioSource::Pause, "Pauses the clip where it is.")
          .Operation("UnPause", &AudioSource::UnPause, "Goes on from where the clip was paused.")
          .Operation("Stop", &AudioSource::Stop, "Stops the clip.");
    });

}  // namespace
