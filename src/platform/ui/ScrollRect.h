#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerTarget.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UiRect.h"

// A view onto `content` that pointers drag and the mouse wheel scrolls. The view is `viewport`
// (the object's own rectangle when empty); the UI draws whatever lies under it only inside its
// rectangle, and pointers outside it do not reach what lies under it. The content moves by its
// `anchoredPosition` and never beyond its ends: content shorter than the view keeps its top at the
// view's top (narrower content: its left at the left). The content sits in the view with no
// rotation or scale between them.
//
// A drag starts on the view's own graphic or on a widget inside the content: the UI system hands
// a widget's press to the view once the pointer has moved more than 10 canvas units, releasing
// the widget without a click. The first pointer that drags owns the view until it lifts; after
// it lifts, with `inertia`, the content glides on and slows by `decelerationRate` per second.
// `verticalScrollbar` follows the position, and dragging the bar scrolls the view.
class ScrollRect : public Component, public PointerTarget {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  float scrollSensitivity = 40.0f;  // canvas units per wheel step
  bool inertia = true;
  float decelerationRate = 0.135f;
  Ref<Scrollbar> verticalScrollbar;

  // 1 with the content's top at the view's top, 0 with its bottom at the view's bottom.
  float verticalNormalizedPosition() const;
  void setVerticalNormalizedPosition(float position);
  glm::vec2 velocity() const { return velocity_; }
  bool dragging() const { return dragPointer_ >= 0; }

  // The nearest live scroll view on the object or above it.
  static ScrollRect* Enclosing(SceneObject* object);
  // The object whose rectangle is the view.
  SceneObject& viewObject() const;
  // From the UI system's layout pass: the content's rectangle `placed` inside the view `view`,
  // before the content's children are placed. Moves the content back within its ends and returns
  // true when it had to.
  bool Constrain(const UiRect& view, const UiRect& placed);
  // Wheel steps over the view; positive steps (away from the player) scroll toward the top.
  void Scroll(float steps);
  // Moves the content the least distance that brings `shown` (a rectangle inside it, as the
  // latest layout placed it) into the view, on the axes that scroll.
  void ScrollIntoView(const UiRect& shown);

  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Box {
    glm::vec2 min{0.0f}, max{0.0f};
  };

  glm::vec2 Axes() const;
  glm::vec2 ClampDelta() const;
  glm::vec2 MoveContent(glm::vec2 delta);
  void Follow(const PointerEvent& e);
  void Glide(float dt);
  void SyncScrollbar();

  // In the view's units, from the latest layout and the moves since.
  UiRect view_;
  Box viewBox_, contentBox_;
  bool laidOut_ = false;
  std::optional<float> pendingVertical_;  // set before the first layout

  int32_t dragPointer_ = -1;
  bool tracking_ = false;  // velocity follows the drag, up to the frame it ends
  glm::vec2 lastPointer_{0.0f};
  glm::vec2 movedThisFrame_{0.0f};
  glm::vec2 velocity_{0.0f};
  std::optional<float> shownBarValue_;
};
