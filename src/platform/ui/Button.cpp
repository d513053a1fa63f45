/*
 * Passes pointer presses, lifts and clicks on to the scene's events, after Selectable's own
 * handling for presses and lifts. Submit invokes onClick directly instead of going through the
 * pointer handlers, so it needs no pointer event.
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

const ComponentRegistration<Button> registration("Button", [](auto& type) {
  SelectableFields<decltype(type), Button>(type);
  type.Field("onClick", &Button::onClick)
      .Field("onPointerDown", &Button::onPointerDown)
      .Field("onPointerUp", &Button::onPointerUp);
});

}  // namespace
