#pragma once

#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

// A sliding on/off switch over a toggle on the same object. When shown it takes its state from
// the save (the int under `key`: 0 means on, as "MusicActive" and "AudioActive" store it) without
// running what the toggle is wired to; then its knob slides to the toggle's state and the track
// takes the state's colour.
class AnimatedSwitch : public Component {
 public:
  std::string key;
  Ref<RectTransform> knob;
  Ref<Image> track;
  glm::vec2 onPosition{20.0f, 0.0f};  // the knob's anchored position when on
  glm::vec2 offPosition{-20.0f, 0.0f};
  Color onColor{0.30f, 0.75f, 0.40f, 1.0f};
  Color offColor{0.55f, 0.55f, 0.58f, 1.0f};
  float slideSeconds = 0.15f;

  void OnEnable() override;
  void Update() override;

 private:
  void Place(float t) const;

  Ref<Toggle> toggle_;  // the toggle on the same object, found when shown
  float shown_ = 1.0f;  // 0 off … 1 on, where the knob is now
};
