#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerTarget.h"
#include "platform/ui/RectTransform.h"

// An on-screen stick for walking on a touch screen: the finger that holds it moves "Horizontal"
// and "Vertical" by how far it is from the stick's centre (the rectangle's half width is full
// deflection), and the knob follows the finger within the stick. Letting go, or hiding the
// stick, centres it.
class ScreenStick : public Component, public PointerTarget {
 public:
  Ref<RectTransform> knob;

  bool keepsDrags() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnDisable() override;

 private:
  void Deflect(glm::vec2 value);
};
