#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

// Chooses how the car is steered on a touch screen, kept in the save under "ControlType":
// 0 the on-screen steering wheel, 1 arrow buttons, 3 tilting the device. A mark shows the choice.
class ControlChooser : public Component {
 public:
  Ref<SceneObject> wheelMark;
  Ref<SceneObject> arrowsMark;
  Ref<SceneObject> tiltMark;

  void OnEnable() override;

  // Takes 0, 1 or 3; anything else is not a way to steer and is ignored.
  void Choose(int32_t controlType);

 private:
  void ShowChoice(int32_t controlType) const;
};
