#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/FieldCodec.h"

// Mono samples from -1 to 1. Clips are immutable once made and shared by every source that plays
// them.
struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;

  float length() const {
    return static_cast<float>(samples.size()) / static_cast<float>(sampleRate);
  }

  // The game's clips, synthesised on first use: "EngineLoop", "Alarm", "Success", "Lost",
  // "Click", "Music", "Ambient", "Thud" (a hit), "Beep" (the parking sensor). Null for any other
  // name.
  static std::shared_ptr<const AudioClip> Named(std::string_view name);
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

// In a scene a clip is written by name: "clip": "Alarm".
template <>
struct FieldCodec<AudioClipRef> {
  static void Read(const Json& j, AudioClipRef& v, FieldReader& r);
  static FieldKind Kind() { return {"audio clip"}; }
  static std::string Show(const AudioClipRef& v) {
    return field_codec::ShowNamed(v ? &v->name : nullptr);
  }
};
