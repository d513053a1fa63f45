#pragma once

#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SliderAxis.h"

// A handle that slides along a track: `value` from 0 to 1, `size` the handle's share of the
// track, and with `numberOfSteps` of 2 or more the value snaps to that many positions (the gear
// control uses 2). Every change runs `onValueChanged` with the new value.
class Scrollbar : public Selectable {
 public:
  float size = 0.2f;
  int32_t numberOfSteps = 0;
  SliderDirection direction = SliderDirection::BottomToTop;
  Ref<RectTransform> handleRect;
  Event onValueChanged;

  float value() const { return value_; }
  void setValue(float value);
  void SetValueWithoutNotify(float value);

  void Awake() override;
  bool keepsDrags() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  // Along the bar: one of its steps, or a tenth.
  bool Adjust(NavigationStep step) override;

 private:
  friend struct ScrollbarFields;
  float Stepped(float value) const;
  void ShowValue();

  float value_ = 0.0f;
};
