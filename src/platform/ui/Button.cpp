/*
 * Turns the pointer and key input that reaches a button into calls of its events. The down and up
 * overrides run the Selectable handling first, so listeners are called after it. Submit ends in
 * the same onClick as a pointer click, and itself invokes neither onPointerDown nor onPointerUp.
 */
#include "platform/ui/Button.h"

#include "platform/engine/ComponentRegistry.h"

void Button::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  onPointerDown.Invoke();
}

void Button::OnPointerUp(const PointerEvent& e) {
  Selectable::OnPointerUp(e);
  onPointerUp.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) {
  onClick.Invoke();
}

void Button::Submit() {
  FlashPressed();
  onClick.Invoke();
}

namespace {

const ComponentRegistration<Button> registration(
    "Button",
    "A push button: onClick when a press lifts over it; onPointerDown and onPointerUp for held "
    "controls.",
    [](auto& type) {
      SelectableFields<decltype(type), Button>(type);
      type.Field("onClick", &Button::onClick,
                 "Called when a pointer that pressed the button lifts over it, or on a key press.")
          .Field("onPointerDown", &Button::onPointerDown, "Called on every press.")
          .Field("onPointerUp", &Button::onPointerUp, "Called on every lift.");
    });

}  // namespace
