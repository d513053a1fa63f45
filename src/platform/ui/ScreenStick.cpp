/*
 * Turns a finger's place on the stick into a deflection no longer than 1. Press, drag, release and
 * disabling all end in Deflect, which gives the current input and the knob the same value.
 */
#include "platform/ui/ScreenStick.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/input/Input.h"

namespace {

const ComponentRegistration<ScreenStick> registration(
    "ScreenStick",
    "An on-screen stick for walking on a touch screen: the holding finger moves \"Horizontal\" and "
    "\"Vertical\".",
    [](auto& type) {
      type.Field("knob", &ScreenStick::knob, "The knob that follows the finger.");
    });

}  // namespace

void ScreenStick::OnPointerDown(const PointerEvent& e) {
  OnDrag(e);
}

void ScreenStick::OnDrag(const PointerEvent& e) {
  const glm::vec2 centre = (e.rect.min + e.rect.max) * 0.5f;
  const float radius = (e.rect.max.x - e.rect.min.x) * 0.5f;
  // The negated test also returns on a NaN width, before the division.
  if (!(radius > 0.0f)) return;
  glm::vec2 value = (e.local - centre) / radius;
  // Past the rim only the direction counts: (0.9, 1.2) becomes (0.6, 0.8).
  if (glm::length(value) > 1.0f) value = glm::normalize(value);
  Deflect(value);
}

void ScreenStick::OnPointerUp(const PointerEvent&) {
  Deflect(glm::vec2(0.0f));
}

void ScreenStick::OnDisable() {
  Deflect(glm::vec2(0.0f));
}

void ScreenStick::Deflect(glm::vec2 value) {
  if (Input* input = Input::Current()) input->SetScreenStick(value);
  const RectTransform* own = sceneObject().GetComponent<RectTransform>();
  if (RectTransform* handle = knob.get(); handle && own) {
    // With a `sizeDelta` of 200, a full push offsets the knob by 100.
    handle->anchoredPosition = value * own->sizeDelta * 0.5f;
  }
}
