#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class InputSystem;
class Text;

// The gear the car is in, on the HUD: "R" while the driving input reverses, "D" otherwise. It
// writes the Text on its own object from creation on, so the first frame already tells the truth.
class GearIndicator : public Component {
 public:
  Ref<InputSystem> input;

  void Awake() override;
  void LateUpdate() override;

 private:
  void Show();

  Text* label_ = nullptr;
};
