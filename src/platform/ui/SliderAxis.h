#pragma once

#include <algorithm>
#include <array>
#include <tuple>

#include "platform/engine/FieldCodec.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerTarget.h"
#include "platform/ui/RectTransform.h"

// The direction in which a slider or scroll bar grows.
enum class SliderDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumNames<SliderDirection> {
  static constexpr std::array names{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
};

namespace slider_axis {

inline int Axis(SliderDirection d) {
  return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1;
}

inline bool Reversed(SliderDirection d) {
  return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

// How a navigation step moves a value that grows in `d`: +1 toward its end, -1 toward its start,
// 0 across it (the step moves the focus instead).
inline int StepSign(SliderDirection d, NavigationStep step) {
  const bool along = Axis(d) == 0 ? step == NavigationStep::Left || step == NavigationStep::Right
                                  : step == NavigationStep::Up || step == NavigationStep::Down;
  if (!along) return 0;
  const bool forward = step == NavigationStep::Right || step == NavigationStep::Up;
  return forward != Reversed(d) ? 1 : -1;
}

// Where the pointer is along the widget, 0 at its start and 1 at its end, for a track whose
// moving part takes `handleFraction` of the length.
inline float PointerFraction(const PointerEvent& e, SliderDirection d, float handleFraction) {
  const int axis = Axis(d);
  const float length = e.rect.max[axis] - e.rect.min[axis];
  const float travel = length * (1.0f - handleFraction);
  if (travel <= 0.0f) return 0.0f;
  const float along = e.local[axis] - e.rect.min[axis] - length * handleFraction * 0.5f;
  const float f = std::clamp(along / travel, 0.0f, 1.0f);
  return Reversed(d) ? 1.0f - f : f;
}

// Anchors a fill or handle over the span [from, to] (fractions) along the direction.
inline void Span(RectTransform* rect, SliderDirection d, float from, float to) {
  if (!rect) return;
  const int axis = Axis(d);
  if (Reversed(d)) {
    std::tie(from, to) = std::pair(1.0f - to, 1.0f - from);
  }
  rect->anchorMin[axis] = from;
  rect->anchorMax[axis] = to;
  rect->anchorMin[1 - axis] = 0.0f;
  rect->anchorMax[1 - axis] = 1.0f;
}

}  // namespace slider_axis
