/*
 * Mixes a fixed set of voices into stereo output, or only moves their positions forward when no
 * sound is wanted. A caller acquires a voice, passes its index to the other calls and releases it
 * at the end; an index out of range is ignored. One mutex guards the voices, master volume and
 * hold flag, and the private helpers that touch a voice run with it already held.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

int Mixer::Acquire() {
  std::lock_guard lock(mutex_);
  for (int i = 0; i < kVoices; ++i) {
    if (voices_[i].acquired) continue;
    voices_[i] = Voice{};
    voices_[i].acquired = true;
    return i;
  }
  return -1;
}

void Mixer::Release(int voice) {
  if (!Valid(voice)) return;
  std::lock_guard lock(mutex_);
  voices_[voice] = Voice{};
}

void Mixer::Play(int voice, AudioClipRef clip, const Settings& settings) {
  if (!Valid(voice)) return;
  std::lock_guard lock(mutex_);
  Voice& v = voices_[voice];
  v.clip = std::move(clip);
  // A null or empty clip never plays, so MixVoice and AdvanceVoice can use the clip unchecked and
  // fmod never gets a zero length.
  v.playing = v.clip && !v.clip->samples.empty();
  v.paused = false;
  v.position = 0.0;
  v.settings = settings;
}

void Mixer::Stop(int voice) {
  if (!Valid(voice)) return;
  std::lock_guard lock(mutex_);
  voices_[voice].playing = false;
  voices_[voice].paused = false;
  voices_[voice].position = 0.0;
}

void Mixer::SetPaused(int voice, bool paused) {
  if (!Valid(voice)) return;
  std::lock_guard lock(mutex_);
  // Only a playing voice can be paused, and Play and Stop clear the flag, so paused implies
  // playing.
  if (voices_[voice].playing) voices_[voice].paused = paused;
}

void Mixer::Tune(int voice, const Settings& settings) {
  if (!Valid(voice)) return;
  std::lock_guard lock(mutex_);
  voices_[voice].settings = settings;
}

bool Mixer::IsPlaying(int voice) const {
  if (!Valid(voice)) return false;
  std::lock_guard lock(mutex_);
  return voices_[voice].playing && !voices_[voice].paused;
}

bool Mixer::IsPaused(int voice) const {
  if (!Valid(voice)) return false;
  std::lock_guard lock(mutex_);
  return voices_[voice].paused;
}

float Mixer::Time(int voice) const {
  if (!Valid(voice)) return 0.0f;
  std::lock_guard lock(mutex_);
  const Voice& v = voices_[voice];
  return v.clip ? static_cast<float>(v.position / v.clip->sampleRate) : 0.0f;
}

void Mixer::SetMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  master_ = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::SetHeld(bool held) {
  std::lock_guard lock(mutex_);
  held_ = held;
}

void Mixer::Mix(float* out, size_t frames) {
  std::lock_guard lock(mutex_);
  // While held, the buffer is left untouched; otherwise voices are added to it, so it must already
  // hold silence or sound to add to.
  if (held_) return;
  for (Voice& voice : voices_) {
    if (voice.playing && !voice.paused) MixVoice(voice, out, frames, master_);
  }
}

void Mixer::Advance(size_t frames) {
  std::lock_guard lock(mutex_);
  if (held_) return;
  for (Voice& voice : voices_) {
    if (voice.playing && !voice.paused) AdvanceVoice(voice, frames);
  }
}

double Mixer::Step(const Voice& voice) {
  // The floor keeps positions moving forward at zero or negative pitch. A 22050 Hz clip at pitch 1
  // steps 0.5 samples per output frame.
  return std::max(0.01f, voice.settings.pitch) * voice.clip->sampleRate / double(kOutputRate);
}

// Mix checks the end before each frame: a clip that is not looped stops when one of the frames
// would start at or past its end.
void Mixer::AdvanceVoice(Voice& voice, size_t frames) {
  // With zero frames the unsigned frames - 1 below would wrap to a huge count.
  if (frames == 0) return;
  const double length = static_cast<double>(voice.clip->samples.size());
  const double step = Step(voice);
  // Where the final frame starts: from 98 with step 1, two frames give 99, so a 100-sample clip
  // ends this call still playing, at 100, and stops in the next.
  const double last = voice.position + static_cast<double>(frames - 1) * step;
  if (voice.settings.loop) {
    voice.position = std::fmod(last + step, length);
  } else if (last >= length) {
    voice.playing = false;
    voice.position = 0.0;
  } else {
    voice.position = last + step;
  }
}

void Mixer::MixVoice(Voice& voice, float* out, size_t frames, float master) {
  const std::vector<float>& samples = voice.clip->samples;
  const double length = static_cast<double>(samples.size());
  const double step = Step(voice);
  const float gain =
      voice.settings.mute ? 0.0f : master * std::clamp(voice.settings.volume, 0.0f, 1.0f);
  for (size_t i = 0; i < frames; ++i) {
    if (voice.position >= length) {
      if (!voice.settings.loop) {
        voice.playing = false;
        voice.position = 0.0;
        return;
      }
      // Keeps the overshoot, so that a loop stays in time: 100.5 in a 100-sample clip resumes at
      // 0.5.
      voice.position = std::fmod(voice.position, length);
    }
    const size_t at = static_cast<size_t>(voice.position);
    const float frac = static_cast<float>(voice.position - static_cast<double>(at));
    // The last sample blends into the first when looping, otherwise into silence.
    const float next =
        at + 1 < samples.size() ? samples[at + 1] : (voice.settings.loop ? samples[0] : 0.0f);
    const float s = gain * (samples[at] + frac * (next - samples[at]));
    out[2 * i] += s;
    out[2 * i + 1] += s;
    voice.position += step;
  }
}
