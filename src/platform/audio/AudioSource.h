#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

// Plays one clip at a time. Settings written to the fields take effect by the end of the frame;
// Play, Pause, UnPause and Stop act at once. Disabling the component or hiding its object stops
// it; enabling it again plays from the start when `playOnAwake` is set.
class AudioSource : public Component {
 public:
  AudioClipRef clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  float spatialBlend = 0.0f;  // sound is not placed in space: kept for scenes that set it

  ~AudioSource() override;

  void Play();
  void Pause();
  void UnPause();
  void Stop();
  // Plays `one` from its start, replacing what was playing (the clip field stays).
  void PlayOneShot(AudioClipRef one);
  bool isPlaying() const;
  bool isPaused() const;
  float time() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Called by the audio system once per frame.
  void SyncSettings();

 private:
  bool EnsureVoice();
  void ReleaseVoice();

  class AudioSystem* system_ = nullptr;
  int voice_ = -1;
};
