#pragma once

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class InputSystem;
class Text;

// The gear the car is in, on the HUD: "R" in `reverseColor` while the driving input reverses,
// "D" in the Text's own colour otherwise. It writes the Text on its own object from creation on,
// so the first frame already tells the truth.
class GearIndicator : public Component {
 public:
  Ref<InputSystem> input;
  Color reverseColor{1.0f, 0.62f, 0.2f, 1.0f};

  void Awake() override;
  void LateUpdate() override;

 private:
  void Show();

  Text* label_ = nullptr;
  Color driveColor_;
};
