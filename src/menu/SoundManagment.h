#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

// The music and the two switches of a menu.
struct SoundSetting {
  Ref<AudioSource> menuMusic;
  Ref<Toggle> toggleMusic;
  Ref<Toggle> toggleSound;
};

// The level-failed screen's labels: entry 0 the money, entry 1 the experience points.
struct FailedSetting {
  std::vector<Ref<Text>> failedtext;
};

template <>
struct RecordFields<SoundSetting> {
  static constexpr std::tuple list{
      RecordField{"menuMusic", &SoundSetting::menuMusic, "The menu's music."},
      RecordField{"toggleMusic", &SoundSetting::toggleMusic, "The music switch."},
      RecordField{"toggleSound", &SoundSetting::toggleSound, "The sounds switch."}};
};

template <>
struct RecordFields<FailedSetting> {
  static constexpr std::tuple list{
      RecordField{"failedtext", &FailedSetting::failedtext,
                  "The failure screen's lines: 0 the money, 1 the experience points."}};
};

// A menu's sound switches, set from the save when the menu comes up, and the failed screen's
// money and experience lines.
class SoundManagment : public Component {
 public:
  SoundSetting soundsetting;
  FailedSetting failedsetting;

  void Awake() override;

  void QualitySetting(int32_t level);
  void DisableMusic(SceneObject* toggle);
  void DisableAudio(SceneObject* toggle);
  void Soundclick(SceneObject* source);

 private:
  void SetFailedLine(size_t entry, const std::string& text) const;
};
