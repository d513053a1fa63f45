#pragma once

#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

// A push button. `onClick` runs when a pointer that pressed it lifts over it; `onPointerDown`
// and `onPointerUp` run on every press and lift, for controls held down such as throttle and
// brake.
class Button : public Selectable {
 public:
  Event onClick;
  Event onPointerDown;
  Event onPointerUp;

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;
  void Submit() override;  // a click, with a moment of the pressed tint
};
