#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "platform/ui/UiRect.h"

// A pointer as a widget sees it: which finger, where on the screen, and where inside the
// widget's own rectangle.
struct PointerEvent {
  int32_t pointerId = 0;
  glm::vec2 screen{0.0f};
  glm::vec2 local{0.0f};  // relative to the widget's pivot
  UiRect rect;            // the widget's rectangle this frame
  bool over = true;       // the pointer is over the widget that it pressed
};

// Widgets that react to pointers. The pointer that pressed a widget keeps reaching it until it
// lifts, whatever other pointers do meanwhile.
class PointerTarget {
 public:
  virtual ~PointerTarget() = default;
  // False while the widget does not take pointers (not interactable).
  virtual bool acceptsPointer() const { return true; }
  // True for widgets that follow a dragging pointer themselves (sliders, scroll bars, the
  // steering wheel): inside a scroll view they keep the drag instead of handing it to the view.
  virtual bool keepsDrags() const { return false; }
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  // Lifted over the widget it pressed.
  virtual void OnPointerClick(const PointerEvent&) {}
};
