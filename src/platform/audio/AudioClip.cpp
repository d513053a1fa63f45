#include "platform/audio/AudioClip.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>
#include <numbers>

namespace {

constexpr int kRate = 44100;
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// A small deterministic noise source, so that every run sounds (and tests hear) the same.
class Noise {
 public:
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }

 private:
  uint32_t state_ = 12345u;
};

size_t Frames(float seconds) {
  return static_cast<size_t>(seconds * kRate);
}

float Seconds(size_t frame) {
  return static_cast<float>(frame) / kRate;
}

// Attack and release ramps around a held level.
float Envelope(float t, float length, float attack, float release) {
  if (t < attack) return t / attack;
  if (t > length - release) return std::max(0.0f, (length - t) / release);
  return 1.0f;
}

float MidiToHz(int note) {
  return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

// A soft bell-like tone: a sine with two quiet overtones, from a rotating phasor (three sines
// per sample would make the music the slowest part of start-up).
void AddNote(std::vector<float>& out, int note, float start, float length, float gain) {
  const float step = kTau * MidiToHz(note) / kRate;
  const float c = std::cos(step), s = std::sin(step);
  const float fall = std::exp(-3.0f / (length * kRate));
  float x = 1.0f, y = 0.0f, decay = 1.0f;
  const size_t first = Frames(start);
  for (size_t i = 0; i < Frames(length) && first + i < out.size(); ++i) {
    const float t = Seconds(i);
    // sin(2a) = 2 sin a cos a, sin(3a) = sin a (3 - 4 sin² a).
    const float tone = y + 0.3f * 2.0f * y * x + 0.1f * y * (3.0f - 4.0f * y * y);
    out[first + i] += gain * decay * Envelope(t, length, 0.01f, 0.05f) * tone;
    const float nx = x * c - y * s;
    y = x * s + y * c;
    x = nx;
    if (i % 4096 == 4095) {  // keep rounding from growing or shrinking the phasor
      const float r = 1.0f / std::sqrt(x * x + y * y);
      x *= r;
      y *= r;
    }
    decay *= fall;
  }
}

// One second of a four-cylinder idle: whole cycles of every partial, so the loop has no seam.
std::vector<float> EngineLoop() {
  std::vector<float> out(Frames(1.0f));
  Noise noise;
  float rumble = 0.0f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = Seconds(i);
    const float firing = 0.5f + 0.5f * std::sin(kTau * 30.0f * t);
    rumble += 0.05f * (noise.Next() - rumble);
    out[i] = 0.35f * std::sin(kTau * 60.0f * t) + 0.2f * std::sin(kTau * 120.0f * t) +
             0.1f * std::sin(kTau * 180.0f * t) * firing + 0.25f * rumble;
  }
  return out;
}

std::vector<float> Alarm() {
  std::vector<float> out(Frames(0.6f));
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = Seconds(i);
    const float hz = t < 0.3f ? 880.0f : 660.0f;
    const float square = std::sin(kTau * hz * t) > 0 ? 1.0f : -1.0f;
    out[i] = 0.25f * square * Envelope(std::fmod(t, 0.3f), 0.3f, 0.005f, 0.04f);
  }
  return out;
}

// Notes one after another, the last one held longer.
template <size_t N>
std::vector<float> Phrase(const std::array<int, N>& notes, float spacing, float noteLength) {
  constexpr float kLastLength = 0.7f;
  std::vector<float> out(Frames(spacing * static_cast<float>(N - 1) + kLastLength));
  for (size_t n = 0; n < N; ++n) {
    AddNote(out, notes[n], spacing * static_cast<float>(n), n + 1 == N ? kLastLength : noteLength,
            0.3f);
  }
  return out;
}

std::vector<float> Success() {
  return Phrase(std::array{72, 76, 79, 84}, 0.12f, 0.3f);  // up a major arpeggio
}

std::vector<float> Lost() {
  return Phrase(std::array{67, 63, 60}, 0.3f, 0.32f);  // down a minor third and on
}

std::vector<float> Click() {
  std::vector<float> out(Frames(0.04f));
  Noise noise;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = Seconds(i);
    out[i] = std::exp(-t * 150.0f) * (0.4f * std::sin(kTau * 2000.0f * t) + 0.15f * noise.Next());
  }
  return out;
}

// A knock on plastic and metal: a low thump that falls in pitch under a short rattle of noise.
std::vector<float> Thud() {
  std::vector<float> out(Frames(0.35f));
  Noise noise;
  float phase = 0.0f, low = 0.0f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = Seconds(i);
    phase += kTau * (70.0f + 90.0f * std::exp(-t * 30.0f)) / kRate;
    low += 0.3f * (noise.Next() - low);
    out[i] = std::exp(-t * 14.0f) * 0.7f * std::sin(phase) + std::exp(-t * 40.0f) * 0.35f * low;
  }
  return out;
}

// The parking sensor's short beep: a clean tone with soft edges, so that quick repeats never click.
std::vector<float> Beep() {
  std::vector<float> out(Frames(0.07f));
  const float length = Seconds(out.size());
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = Seconds(i);
    out[i] = 0.35f * Envelope(t, length, 0.005f, 0.015f) * std::sin(kTau * 1850.0f * t);
  }
  return out;
}

// Eight seconds of soft pads over a walking bass: four chords, two seconds each.
std::vector<float> Music() {
  std::vector<float> out(Frames(8.0f));
  const std::array<std::array<int, 4>, 4> chords{
      {{60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 65}}};
  for (size_t c = 0; c < chords.size(); ++c) {
    const float start = 2.0f * static_cast<float>(c);
    for (int note : chords[c]) AddNote(out, note, start, 2.0f, 0.07f);
    AddNote(out, chords[c][0] - 24, start, 1.0f, 0.15f);
    AddNote(out, chords[c][2] - 24, start + 1.0f, 1.0f, 0.12f);
  }
  return out;
}

// Distant traffic: low-passed noise that swells and fades, faded into its own start.
std::vector<float> Ambient() {
  std::vector<float> out(Frames(6.0f));
  Noise noise;
  float low = 0.0f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = Seconds(i);
    low += 0.02f * (noise.Next() - low);
    const float swell = 0.6f + 0.4f * std::sin(kTau * t / 6.0f);
    out[i] = 0.5f * low * swell;
  }
  const size_t fade = Frames(0.5f);
  for (size_t i = 0; i < fade; ++i) {
    const float w = static_cast<float>(i) / static_cast<float>(fade);
    out[i] = w * out[i] + (1.0f - w) * out[out.size() - fade + i];
  }
  out.resize(out.size() - fade);
  return out;
}

std::shared_ptr<const AudioClip> Make(std::string_view name, std::vector<float> samples) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = kRate;
  clip->samples = std::move(samples);
  return clip;
}

// Each clip is synthesised the first time a scene asks for it, so that start-up only pays for
// the sounds of its first scene.
struct Recipe {
  std::string_view name;
  std::vector<float> (*synthesise)();
  std::once_flag once;
  std::shared_ptr<const AudioClip> clip;
};

std::array<Recipe, 9>& Recipes() {
  static std::array<Recipe, 9> recipes{{{"EngineLoop", EngineLoop, {}, {}},
                                        {"Alarm", Alarm, {}, {}},
                                        {"Success", Success, {}, {}},
                                        {"Lost", Lost, {}, {}},
                                        {"Click", Click, {}, {}},
                                        {"Music", Music, {}, {}},
                                        {"Ambient", Ambient, {}, {}},
                                        {"Thud", Thud, {}, {}},
                                        {"Beep", Beep, {}, {}}}};
  return recipes;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Named(std::string_view name) {
  for (Recipe& recipe : Recipes()) {
    if (recipe.name != name) continue;
    std::call_once(recipe.once, [&] { recipe.clip = Make(recipe.name, recipe.synthesise()); });
    return recipe.clip;
  }
  return nullptr;
}

void FieldCodec<AudioClipRef>::Read(const Json& j, AudioClipRef& v, FieldReader& r) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  const std::string name = field_codec::ReadString(j, r);
  v = AudioClip::Named(name);
  if (!v) r.Fail("unknown audio clip '" + name + "'");
}
