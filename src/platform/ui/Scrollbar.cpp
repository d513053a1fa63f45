/*
 * Keeps a position from 0 to 1 and shows it by anchoring the handle along the track. Pointer and
 * navigation input go through setValue, which runs the event only on a change;
 * SetValueWithoutNotify updates the handle silently. Both snap through Stepped.
 */
#include "platform/ui/Scrollbar.h"

#include <cmath>

#include "platform/engine/ComponentRegistry.h"

// The registered field gives direct access to `value_`, so the starting value is snapped here,
// without an event.
void Scrollbar::Awake() {
  value_ = Stepped(value_);
  ShowValue();
}

float Scrollbar::Stepped(float value) const {
  value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  if (numberOfSteps < 2) return value;
  const float steps = static_cast<float>(numberOfSteps - 1);
  // Five positions make four intervals: 0.6 becomes 2.4, rounds to 2 and gives 0.5.
  return std::round(value * steps) / steps;
}

void Scrollbar::setValue(float value) {
  const float stepped = Stepped(value);
  // Compared after snapping, so dragging within one step runs no event.
  if (stepped == value_) return;
  SetValueWithoutNotify(stepped);
  onValueChanged.Invoke(value_);
}

void Scrollbar::SetValueWithoutNotify(float value) {
  value_ = Stepped(value);
  ShowValue();
}

void Scrollbar::ShowValue() {
  const float handle = std::clamp(size, 0.0f, 1.0f);
  // A handle of 0.2 at value 0.5 spans 0.4 to 0.6; at 1 it ends exactly at the track's end.
  const float start = value_ * (1.0f - handle);
  slider_axis::Span(handleRect.get(), direction, start, start + handle);
}

void Scrollbar::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  OnDrag(e);
}

void Scrollbar::OnDrag(const PointerEvent& e) {
  setValue(slider_axis::PointerFraction(e, direction, std::clamp(size, 0.0f, 1.0f)));
}

bool Scrollbar::Adjust(NavigationStep step) {
  const int sign = slider_axis::StepSign(direction, step);
  if (sign == 0) return false;
  const float amount = numberOfSteps >= 2 ? 1.0f / static_cast<float>(numberOfSteps - 1) : 0.1f;
  setValue(value_ + static_cast<float>(sign) * amount);
  // True even at an end where the value cannot change, so the step still counts as taken.
  return true;
}

struct ScrollbarFields {
  static constexpr auto value = &Scrollbar::value_;
};

namespace {

const ComponentRegistration<Scrollbar> registration(
    "Scrollbar",
    "A handle that slides along a track, optionally snapping to steps (the gear control uses 2).",
    [](auto& type) {
      SelectableFields<decltype(type), Scrollbar>(type);
      type.Field("size", &Scrollbar::size, "The handle's share of the track.")
          .Field("numberOfSteps", &Scrollbar::numberOfSteps,
                 "Positions the value snaps to (2 or more), or 0 for any.")
          .Field("direction", &Scrollbar::direction, "Which way the value grows along the track.")
          .Field("handleRect", &Scrollbar::handleRect, "The handle.")
          .Field("value", ScrollbarFields::value, "The position, 0 to 1.")
          .Field("onValueChanged", &Scrollbar::onValueChanged,
                 "Called with the new value on every change.");
    });

}  // namespace
