#pragma once

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

// Plays `sound` whenever the text on its object comes into view or changes while in view: the tick
// of a countdown.
class TextTick : public Component {
 public:
  Ref<AudioSource> sound;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  Ref<Text> text_;  // the text on the same object, found when shown
  std::string heard_;
  bool shown_ = false;  // the text has been heard since the object was shown
};
