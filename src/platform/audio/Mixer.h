#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "platform/audio/AudioClip.h"

// Sums the playing voices into interleaved stereo. The device's thread calls Mix; the main
// thread starts, stops and tunes voices. Every call takes a short lock, never held while the main
// thread waits for anything else.
class Mixer {
 public:
  static constexpr int kVoices = 32;
  static constexpr int kOutputRate = 44100;

  struct Settings {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
  };

  // A free voice, or -1 when all are taken.
  int Acquire();
  void Release(int voice);

  void Play(int voice, AudioClipRef clip, const Settings& settings);
  void Stop(int voice);
  void SetPaused(int voice, bool paused);
  void Tune(int voice, const Settings& settings);
  bool IsPlaying(int voice) const;
  bool IsPaused(int voice) const;
  float Time(int voice) const;  // seconds into the clip

  // The listener's pause and the window's loss of focus both hold every voice where it is.
  void SetMasterVolume(float volume);
  void SetHeld(bool held);

  // Adds `frames` stereo frames to `out` and advances the voices.
  void Mix(float* out, size_t frames);
  // Advances the voices as Mix would, without making a sound: what a silent device does to
  // play time forward, so that clips end when they would have.
  void Advance(size_t frames);

 private:
  struct Voice {
    bool acquired = false;
    bool playing = false;
    bool paused = false;
    AudioClipRef clip;
    double position = 0.0;  // in clip samples
    Settings settings;
  };
  bool Valid(int voice) const { return voice >= 0 && voice < kVoices; }
  void MixVoice(Voice& voice, float* out, size_t frames, float master);
  static void AdvanceVoice(Voice& voice, size_t frames);
  static double Step(const Voice& voice);

  mutable std::mutex mutex_;
  std::array<Voice, kVoices> voices_{};
  float master_ = 1.0f;
  bool held_ = false;
};
