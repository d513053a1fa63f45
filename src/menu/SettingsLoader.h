#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

// Starts a level's ambient street sound when the save asks for it.
class SettingsLoader : public Component {
 public:
  Ref<AudioSource> AmbiantSound;

  void Start() override;
};
