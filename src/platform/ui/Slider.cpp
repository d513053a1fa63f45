/*
 * Keeps a value between two ends and shows it through the anchors of the fill and the handle.
 * Pointer and navigation input go through setValue, which limits the value and runs the event only
 * if it changed; SetValueWithoutNotify does the same without the event.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/engine/ComponentRegistry.h"

void Slider::Awake() {
  value_ = Clamped(value_);
  ShowValue();
}

float Slider::Clamped(float value) const {
  if (std::isnan(value)) value = minValue;
  // `minValue` may be the larger end, while clamp needs its bounds in order.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  value = std::clamp(value, lo, hi);
  return wholeNumbers ? std::round(value) : value;
}

void Slider::setValue(float value) {
  const float clamped = Clamped(value);
  if (clamped == value_) return;
  SetValueWithoutNotify(clamped);
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) {
  value_ = Clamped(value);
  ShowValue();
}

float Slider::normalizedValue() const {
  // Equal ends would divide by zero. A reversed range works: from 10 to 0, a value of 4 gives 0.6.
  return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

void Slider::ShowValue() {
  // The ends are public and may have changed since the value was set, so the fraction is limited
  // again.
  const float n = std::clamp(normalizedValue(), 0.0f, 1.0f);
  slider_axis::Span(fillRect.get(), direction, 0.0f, n);
  // Both anchors meet at the value, so the handle's length along the slider is its own
  // `sizeDelta`.
  slider_axis::Span(handleRect.get(), direction, n, n);
}

void Slider::FollowPointer(const PointerEvent& e) {
  const float f = slider_axis::PointerFraction(e, direction, 0.0f);
  setValue(minValue + (maxValue - minValue) * f);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  FollowPointer(e);
}

void Slider::OnDrag(const PointerEvent& e) {
  FollowPointer(e);
}

bool Slider::Adjust(NavigationStep step) {
  const int sign = slider_axis::StepSign(direction, step);
  if (sign == 0) return false;
  const float amount = wholeNumbers ? 1.0f : 0.1f * std::abs(maxValue - minValue);
  // The sign flips for a reversed range, so a forward step still heads for `maxValue`: from 10 to
  // 0, a tenth takes 4 to 3.
  setValue(value_ + static_cast<float>(sign) * (maxValue >= minValue ? amount : -amount));
  return true;
}

struct SliderFields {
  static constexpr auto value = &Slider::value_;
};

namespace {

const ComponentRegistration<Slider> registration(
    "Slider", "A value between a minimum and a maximum, dragged along the widget or set by code.",
    [](auto& type) {
      SelectableFields<decltype(type), Slider>(type);
      type.Field("minValue", &Slider::minValue, "The value at the start.")
          .Field("maxValue", &Slider::maxValue, "The value at the end.")
          .Field("wholeNumbers", &Slider::wholeNumbers, "Keeps the value to whole numbers.")
          .Field("direction", &Slider::direction, "Which way the value grows along the slider.")
          .Field("fillRect", &Slider::fillRect,
                 "The rectangle that spans from the start to the value.")
          .Field("handleRect", &Slider::handleRect, "The handle that sits at the value.")
          .Field("value", SliderFields::value, "The value.")
          .Field("onValueChanged", &Slider::onValueChanged,
                 "Called with the new value on every change.");
    });

}  // namespace
