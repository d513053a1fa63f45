#pragma once

#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SliderAxis.h"

// A value between `minValue` and `maxValue`, dragged along the widget or set by code. The fill
// rectangle spans from the start to the value and the handle sits at the value. Every change
// runs `onValueChanged` with the new value.
class Slider : public Selectable {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Event onValueChanged;

  float value() const { return value_; }
  void setValue(float value);
  void SetValueWithoutNotify(float value);
  float normalizedValue() const;

  void Awake() override;
  bool keepsDrags() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  // Along the slider: a tenth of the range, or 1 with whole numbers.
  bool Adjust(NavigationStep step) override;

 private:
  friend struct SliderFields;
  float Clamped(float value) const;
  void ShowValue();
  void FollowPointer(const PointerEvent& e);

  float value_ = 0.0f;
};
