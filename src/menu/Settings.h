#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Toggle.h"

// A settings screen: graphics quality and screen resolution, each a drop-down that lists what
// the platform offers and keeps the player's choice in the save.
class Settings : public Component {
 public:
  Ref<Toggle> AmbientSound;
  Ref<Toggle> Shaft;
  Ref<Toggle> amplifyColor;
  Ref<Dropdown> resolutionDrop;
  Ref<Dropdown> qualityDrop;

  void Awake() override;
  void Start() override;

  void SetQualityLevel();
  void SetResolution();
};
