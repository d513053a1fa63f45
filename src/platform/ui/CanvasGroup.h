#pragma once

#include "platform/engine/Component.h"

// Fades everything below its object together and can take it out of pointer handling.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};
