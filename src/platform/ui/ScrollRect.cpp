/*
 * Scrolls content by changing its `anchoredPosition`, with positions measured in the view's own
 * units. Constrain records the view and content boxes at layout, and until it has run nothing can
 * move. Wheel, drag, glide, scrollbar and ScrollIntoView then all go through MoveContent, which
 * keeps the content within its ends. Drags add up their movement over a frame; LateUpdate turns
 * the sum into a velocity, glides on it once the drag is over, and last brings the scrollbar into
 * step.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace {

// A drag's velocity follows the latest frames: this share of the new frame per second.
constexpr float kVelocityFollow = 10.0f;
// Slower than this (canvas units per second), a gliding content stops.
constexpr float kStopSpeed = 1.0f;

}  // namespace

// The search begins at `object` itself and passes over disabled views, so an outer view can answer
// for an inner one that is off.
ScrollRect* ScrollRect::Enclosing(SceneObject* object) {
  for (; object; object = object->parent()) {
    auto* scroll = object->GetComponent<ScrollRect>();
    if (scroll && scroll->isActiveAndEnabled()) return scroll;
  }
  return nullptr;
}

SceneObject& ScrollRect::viewObject() const {
  if (RectTransform* view = viewport.get()) return view->sceneObject();
  return sceneObject();
}

glm::vec2 ScrollRect::Axes() const {
  return {horizontal ? 1.0f : 0.0f, vertical ? 1.0f : 0.0f};
}

float ScrollRect::verticalNormalizedPosition() const {
  // Before the first layout the boxes mean nothing, so this reads back the position waiting to be
  // applied, or the top.
  if (!laidOut_) return pendingVertical_.value_or(1.0f);
  const float range = (contentBox_.max.y - contentBox_.min.y) - (viewBox_.max.y - viewBox_.min.y);
  if (range <= 0.0f) return 1.0f;
  // With a view from 0 to 100 and content 400 high, the range is 300: content starting at -300
  // gives 1, at -150 gives 0.5, at 0 gives 0.
  return std::clamp((viewBox_.min.y - contentBox_.min.y) / range, 0.0f, 1.0f);
}

void ScrollRect::setVerticalNormalizedPosition(float position) {
  // NaN is caught first because clamp would let it through into the content's position.
  position = std::isnan(position) ? 0.0f : std::clamp(position, 0.0f, 1.0f);
  if (!laidOut_) {
    pendingVertical_ = position;
    return;
  }
  const float range = (contentBox_.max.y - contentBox_.min.y) - (viewBox_.max.y - viewBox_.min.y);
  if (range <= 0.0f) return;
  const float bottom = viewBox_.min.y - position * range;
  MoveContent({0.0f, bottom - contentBox_.min.y});
}

// What brings the content back within its ends on the axes that scroll.
glm::vec2 ScrollRect::ClampDelta() const {
  // An axis that does not scroll keeps a delta of 0, so the content stays where its layout put it
  // there.
  glm::vec2 delta(0.0f);
  for (int axis = 0; axis < 2; ++axis) {
    if (Axes()[axis] == 0.0f) continue;
    const float viewMin = viewBox_.min[axis], viewMax = viewBox_.max[axis];
    const float contentMin = contentBox_.min[axis], contentMax = contentBox_.max[axis];
    if (contentMax - contentMin <= viewMax - viewMin) {
      // Short content rests at the top (y) or the left (x).
      delta[axis] = axis == 1 ? viewMax - contentMax : viewMin - contentMin;
    } else if (contentMin > viewMin) {
      // Content reaching this branch is longer than the view, so a gap can open at one end only
      // and closing it cannot open the other.
      delta[axis] = viewMin - contentMin;
    } else if (contentMax < viewMax) {
      delta[axis] = viewMax - contentMax;
    }
  }
  return delta;
}

// Moves the content by `delta` view units, kept within its ends; returns how far it moved.
glm::vec2 ScrollRect::MoveContent(glm::vec2 delta) {
  // The box and `anchoredPosition` change together, so positions read before the next layout are
  // already right. With 10 units left before an end, a delta of 25 gets -15 back and 10 is
  // returned. A zero delta just applies the limits.
  RectTransform* moved = content.get();
  if (!moved || !laidOut_) return glm::vec2(0.0f);
  contentBox_.min += delta;
  contentBox_.max += delta;
  const glm::vec2 back = ClampDelta();
  contentBox_.min += back;
  contentBox_.max += back;
  moved->anchoredPosition += delta + back;
  return delta + back;
}

bool ScrollRect::Constrain(const UiRect& view, const UiRect& placed) {
  view_ = view;
  viewBox_ = {view.min, view.max};
  const glm::vec2 corners[4] = {
      placed.min, {placed.max.x, placed.min.y}, placed.max, {placed.min.x, placed.max.y}};
  constexpr float kFar = std::numeric_limits<float>::infinity();
  // The box starts inside out, so the first corner sets both its ends.
  contentBox_ = {glm::vec2(kFar), glm::vec2(-kFar)};
  for (const glm::vec2& corner : corners) {
    const glm::vec2 inView = view.ToLocal(placed.ToScreen(corner));
    contentBox_.min = glm::min(contentBox_.min, inView);
    contentBox_.max = glm::max(contentBox_.max, inView);
  }
  // Must come before the two calls below: until it is set, the setter would only store the
  // position again and MoveContent would do nothing.
  laidOut_ = true;
  const glm::vec2 before = content ? content->anchoredPosition : glm::vec2(0.0f);
  // The exchange empties the pending position, so it is applied once. `before` was taken earlier,
  // so this move counts in the result too.
  if (pendingVertical_) setVerticalNormalizedPosition(*std::exchange(pendingVertical_, {}));
  MoveContent(glm::vec2(0.0f));
  return content && content->anchoredPosition != before;
}

void ScrollRect::Scroll(float steps) {
  // One step up at a sensitivity of 40 moves the content by -40, downward, which uncovers what
  // lies above. When both axes scroll, the wheel drives the vertical one.
  const float distance = -steps * scrollSensitivity;
  velocity_ = glm::vec2(0.0f);
  if (vertical) {
    MoveContent({0.0f, distance});
  } else if (horizontal) {
    MoveContent({distance, 0.0f});
  }
}

void ScrollRect::ScrollIntoView(const UiRect& shown) {
  if (!laidOut_) return;
  Box box{glm::vec2(std::numeric_limits<float>::infinity()),
          glm::vec2(-std::numeric_limits<float>::infinity())};
  const glm::vec2 corners[4] = {
      shown.min, {shown.max.x, shown.min.y}, shown.max, {shown.min.x, shown.max.y}};
  for (const glm::vec2& corner : corners) {
    const glm::vec2 inView = view_.ToLocal(shown.ToScreen(corner));
    box.min = glm::min(box.min, inView);
    box.max = glm::max(box.max, inView);
  }
  glm::vec2 delta(0.0f);
  // With a view from 0 to 100, a rectangle from 90 to 130 needs -30, and one already inside needs
  // nothing.
  for (int axis = 0; axis < 2; ++axis) {
    // A rectangle taller than the view shows its top (its left).
    if (box.max[axis] - box.min[axis] > viewBox_.max[axis] - viewBox_.min[axis]) {
      delta[axis] =
          axis == 1 ? viewBox_.max[axis] - box.max[axis] : viewBox_.min[axis] - box.min[axis];
    } else if (box.min[axis] < viewBox_.min[axis]) {
      delta[axis] = viewBox_.min[axis] - box.min[axis];
    } else if (box.max[axis] > viewBox_.max[axis]) {
      delta[axis] = viewBox_.max[axis] - box.max[axis];
    }
  }
  velocity_ = glm::vec2(0.0f);
  MoveContent(delta * Axes());
}

void ScrollRect::OnPointerDown(const PointerEvent& e) {
  // A second finger is ignored while the first holds the view. An accepted press also stops a
  // running glide.
  if (dragging()) return;
  dragPointer_ = e.pointerId;
  tracking_ = true;
  lastPointer_ = view_.ToLocal(e.screen);
  movedThisFrame_ = velocity_ = glm::vec2(0.0f);
}

void ScrollRect::OnDrag(const PointerEvent& e) {
  if (e.pointerId == dragPointer_) Follow(e);
}

void ScrollRect::OnPointerUp(const PointerEvent& e) {
  if (e.pointerId != dragPointer_) return;
  // The last movement is followed before the pointer is let go, and `tracking_` stays on so that
  // LateUpdate still counts it in the velocity.
  Follow(e);
  dragPointer_ = -1;
}

void ScrollRect::Follow(const PointerEvent& e) {
  const glm::vec2 at = view_.ToLocal(e.screen);
  // Adds what the content really moved, so pushing against an end builds up no speed.
  movedThisFrame_ += MoveContent((at - lastPointer_) * Axes());
  lastPointer_ = at;
}

void ScrollRect::LateUpdate() {
  const float dt = Time::unscaledDeltaTime();
  if (tracking_) {
    if (dt > 0.0f) {
      // A frame of 0.02 s has a weight of 0.2: moving 10 units in it is 500 per second and lifts a
      // velocity of 0 to 100. The cap of 1 keeps frames longer than 0.1 s from overshooting.
      velocity_ = glm::mix(velocity_, movedThisFrame_ / dt, std::min(1.0f, dt * kVelocityFollow));
    }
    movedThisFrame_ = glm::vec2(0.0f);
    // After a release this turns tracking off, and gliding begins with the next frame.
    tracking_ = dragging();
  } else {
    Glide(dt);
  }
  if (!inertia) velocity_ = glm::vec2(0.0f);
  SyncScrollbar();
}

void ScrollRect::Glide(float dt) {
  if (!inertia || dt <= 0.0f || velocity_ == glm::vec2(0.0f)) return;
  const glm::vec2 wanted = velocity_ * dt * Axes();
  const glm::vec2 moved = MoveContent(wanted);
  for (int axis = 0; axis < 2; ++axis) {
    // Stopped at an end.
    if (std::abs(moved[axis] - wanted[axis]) > 1e-4f) velocity_[axis] = 0.0f;
  }
  // The power makes the slowdown independent of the frame rate: at 0.135, two frames of 0.5 s each
  // keep about 0.367, together 0.135.
  velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
  if (glm::length(velocity_) < kStopSpeed) velocity_ = glm::vec2(0.0f);
}

void ScrollRect::SyncScrollbar() {
  Scrollbar* bar = verticalScrollbar.get();
  // The player's change is applied before the position is written back to the bar; in the other
  // order it would be lost.
  if (!bar) return;
  // A value other than the one shown last came from the player dragging the bar.
  if (shownBarValue_ && bar->value() != *shownBarValue_) {
    velocity_.y = 0.0f;
    setVerticalNormalizedPosition(bar->value());
  }
  const float viewHeight = viewBox_.max.y - viewBox_.min.y;
  const float contentHeight = contentBox_.max.y - contentBox_.min.y;
  bar->size = contentHeight > viewHeight ? viewHeight / contentHeight : 1.0f;
  bar->SetValueWithoutNotify(verticalNormalizedPosition());
  // Read back from the bar, not taken from the position: a bar with steps snaps the value, and the
  // difference would look like a drag in the next frame.
  shownBarValue_ = bar->value();
}

void ScrollRect::OnDisable() {
  dragPointer_ = -1;
  tracking_ = false;
  movedThisFrame_ = velocity_ = glm::vec2(0.0f);
}

namespace {

const ComponentRegistration<ScrollRect> registration(
    "ScrollRect",
    "A view onto content that pointers drag and the wheel scrolls, with optional glide.",
    [](auto& type) {
      type.Field("content", &ScrollRect::content, "The content that moves inside the view.")
          .Field("viewport", &ScrollRect::viewport,
                 "The view's rectangle (empty: the object's own).")
          .Field("horizontal", &ScrollRect::horizontal, "Whether the content scrolls sideways.")
          .Field("vertical", &ScrollRect::vertical, "Whether the content scrolls up and down.")
          .Field("scrollSensitivity", &ScrollRect::scrollSensitivity,
                 "Canvas units per wheel step.")
          .Field("inertia", &ScrollRect::inertia, "Lets the content glide on after a drag.")
          .Field("decelerationRate", &ScrollRect::decelerationRate,
                 "Share of the glide's speed kept per second.")
          .Field("verticalScrollbar", &ScrollRect::verticalScrollbar,
                 "The scrollbar that follows and drives the position.");
    });

}  // namespace
