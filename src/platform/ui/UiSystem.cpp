/*
 * Lays out the live canvases into nodes_, a flat list in drawing order, and both draws and hit
 * tests from it: drawing goes through it forwards, the pointer backwards, so the graphic drawn
 * last takes the press. DispatchPointerEvents lays out afresh, then handles the wheel, the
 * touches, the hover and the navigator in that order. Each finger has a slot in presses_ that
 * holds its target from the press to the lift, so moves and the release go to that widget wherever
 * the finger is, unless a scroll view takes the press over. An open dropdown list comes before all
 * of this and takes every press.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "platform/engine/ComponentCast.h"
#include "platform/engine/Engine.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/PointerTarget.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace {

// How far (canvas units) a press on a widget inside a scroll view moves before it scrolls.
constexpr float kDragThreshold = 10.0f;
// "Mouse ScrollWheel" reads this much per wheel step.
constexpr float kWheelAxisPerStep = 0.1f;
// Scene files nest objects at most this deep.
constexpr size_t kMaxDepth = 64;

// The object and its parents, the root first; returns how many.
size_t ChainOf(const SceneObject& object, std::array<const SceneObject*, kMaxDepth>& chain) {
  // Counting first lets the second loop fill from the back: for an object two levels down, depth
  // is 3, the object goes to chain[2] and the root to chain[0]. In a tree deeper than kMaxDepth
  // the parents nearest the root are dropped.
  size_t depth = 0;
  for (const SceneObject* at = &object; at; at = at->parent()) ++depth;
  depth = std::min(depth, kMaxDepth);
  size_t i = depth;
  for (const SceneObject* at = &object; at && i > 0; at = at->parent()) chain[--i] = at;
  return depth;
}

size_t SiblingIndex(const SceneObject& object) {
  const SceneObject* parent = object.parent();
  if (!parent) return 0;
  for (size_t i = 0; i < parent->childCount(); ++i) {
    if (parent->child(i) == &object) return i;
  }
  return 0;
}

// Depth-first order, as a canvas draws: a child after its parent, a later sibling after an
// earlier one's whole subtree.
bool LaterInTree(const SceneObject& a, const SceneObject& b) {
  std::array<const SceneObject*, kMaxDepth> chainA{}, chainB{};
  const size_t depthA = ChainOf(a, chainA), depthB = ChainOf(b, chainB);
  size_t i = 0;
  while (i < depthA && i < depthB && chainA[i] == chainB[i]) ++i;
  // One object lies above the other, and the deeper one is drawn later. For the same object both
  // depths are equal and the answer is false, as std::sort needs.
  if (i == depthA || i == depthB) return depthA > depthB;
  return SiblingIndex(*chainA[i]) > SiblingIndex(*chainB[i]);
}

}  // namespace

UiSystem::UiSystem(Engine& engine)
    : input_(engine.GetOrAddSubsystem<Input>()), navigator_(*this, input_) {}

void UiSystem::Add(Canvas* canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) {
    canvases_.push_back(canvas);
  }
}

// The laid-out nodes may point into the canvas's objects, which go with it: hit tests before the
// next layout then find nothing rather than what is gone.
void UiSystem::Remove(Canvas* canvas) {
  std::erase(canvases_, canvas);
  nodes_.clear();
  views_.clear();
}

void UiSystem::Add(FocusScope* scope) {
  if (std::find(scopes_.begin(), scopes_.end(), scope) == scopes_.end()) scopes_.push_back(scope);
}

void UiSystem::Remove(FocusScope* scope) {
  std::erase(scopes_, scope);
}

void UiSystem::ModalScopes(std::vector<FocusScope*>& out) const {
  out.clear();
  for (FocusScope* scope : scopes_) {
    if (scope->modal && scope->isActiveAndEnabled()) out.push_back(scope);
  }
  std::sort(out.begin(), out.end(), [this](const FocusScope* a, const FocusScope* b) {
    return DrawnAbove(a->sceneObject(), b->sceneObject());
  });
}

bool UiSystem::DrawnAbove(const SceneObject& a, const SceneObject& b) const {
  const Canvas* canvasA = a.GetComponentInParent<Canvas>();
  const Canvas* canvasB = b.GetComponentInParent<Canvas>();
  if (canvasA != canvasB) {
    // Sorting order, then the order the canvases came in (the layout's stable sort keeps it).
    const auto rank = [this](const Canvas* canvas) {
      const auto at = std::find(canvases_.begin(), canvases_.end(), canvas);
      // Pairs compare the sorting order first: order 5 lies above order 0 wherever it stands in
      // canvases_, and with equal orders the later one wins. An object without a canvas takes the
      // lowest order.
      return std::pair(canvas ? canvas->sortingOrder : INT32_MIN, at - canvases_.begin());
    };
    return rank(canvasA) > rank(canvasB);
  }
  return LaterInTree(a, b);
}

// One list is open at a time, so another dropdown's list is hidden before this one takes its
// place. Open stores a Dropdown here, which the static casts of openList_ rely on.
void UiSystem::Open(Dropdown* dropdown) {
  if (Dropdown* open = static_cast<Dropdown*>(openList_.get()); open && open != dropdown) {
    open->Hide();
  }
  openList_ = dropdown;
}

void UiSystem::Close(Dropdown* dropdown) {
  if (openList_.get() == dropdown) openList_ = nullptr;
}

void UiSystem::Layout(glm::vec2 screen) {
  // The trim must stay ahead of the layout: the nodes point at entries of parts_, which a trim may
  // drop, and the old nodes are cleared right after it. The limit follows the last layout, so 100
  // nodes allow 4 * 100 + 256 = 656 objects.
  parts_.Trim(4 * nodes_.size() + 256);
  nodes_.clear();
  views_.clear();
  const auto byOrder = [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  };
  // Sorting takes a scratch buffer; canvases already in order need none.
  if (!std::is_sorted(canvases_.begin(), canvases_.end(), byOrder)) {
    std::stable_sort(canvases_.begin(), canvases_.end(), byOrder);
  }
  for (Canvas* canvas : canvases_) {
    if (!canvas->isActiveAndEnabled()) continue;
    SceneObject& root = canvas->sceneObject();
    const UiRect rect = canvas->ScreenRect(screen);
    const float scale = canvas->ScaleFor(screen);
    const UiParts& parts = parts_.Of(root);
    if (parts.rect) parts.rect->setPlaced(rect);
    nodes_.push_back({&root, &parts, rect, scale, std::nullopt});
    for (size_t i = 0; i < root.childCount(); ++i) Visit(*root.child(i), rect, scale, std::nullopt);
  }
}

namespace {

ClipRect ScreenBounds(const UiRect& rect) {
  const glm::vec2 corners[4] = {rect.ToScreen(rect.min), rect.ToScreen({rect.max.x, rect.min.y}),
                                rect.ToScreen(rect.max), rect.ToScreen({rect.min.x, rect.max.y})};
  glm::vec2 low = corners[0], high = corners[0];
  for (const glm::vec2& corner : corners) {
    low = glm::min(low, corner);
    high = glm::max(high, corner);
  }
  return ClipRect::Around(low, high);
}

}  // namespace

void UiSystem::Visit(SceneObject& object, const UiRect& parent, float scale,
                     std::optional<ClipRect> clip) {
  if (!object.activeSelf()) return;
  const UiParts& parts = parts_.Of(object);
  // A nested canvas gets its own pass in Layout; going on here would put its objects in nodes_
  // twice.
  if (parts.canvas) return;
  RectTransform* own = parts.rect;
  UiRect rect = PlaceContent(object, parts, parent);
  // Groups add up on the way down: alpha 0.5 inside alpha 0.5 gives 0.25, and a flag once switched
  // off stays off for the children below.
  if (const CanvasGroup* group = parts.group; group && group->enabled()) {
    rect.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    rect.interactable = rect.interactable && group->interactable;
    rect.blocksPointer = rect.blocksPointer && group->blocksRaycasts;
  }
  if (own) own->setPlaced(rect);
  if (ScrollRect* scroll = parts.scroll; scroll && scroll->isActiveAndEnabled()) {
    // The view is noted before its children are visited, since its viewport and content look it up
    // in views_ when their turn comes.
    views_.push_back({scroll, std::nullopt});
  }
  if (ClipsAsViewport(object, rect)) {
    const ClipRect bounds = ScreenBounds(rect);
    // Nested viewports narrow each other, and the viewport itself is clipped as well as its
    // children.
    clip = clip ? clip->Intersect(bounds) : bounds;
  }
  nodes_.push_back({&object, &parts, rect, scale, clip});
  for (size_t i = 0; i < object.childCount(); ++i) Visit(*object.child(i), rect, scale, clip);
}

// Places the object, after a grid has fitted its height to its rows and a scroll view has kept
// it (as its content) within its ends; then the grid arranges the children.
UiRect UiSystem::PlaceContent(SceneObject& object, const UiParts& parts, const UiRect& parent) {
  RectTransform* own = parts.rect;
  UiRect rect = RectTransform::Place(parent, own, object.transform(), parts.stretched);
  if (!own) return rect;
  GridLayoutGroup* grid = parts.grid;
  if (grid && !grid->isActiveAndEnabled()) grid = nullptr;
  if (grid && grid->fitHeight) {
    grid->FitHeight(*own, parent, rect.size().x);
    rect = RectTransform::Place(parent, own, object.transform(), parts.stretched);
  }
  // The viewport has to be visited before the content; until then view.viewport is empty and the
  // content is not constrained.
  for (const View& view : views_) {
    if (view.viewport && view.scroll->content.get() == own &&
        view.scroll->Constrain(*view.viewport, rect)) {
      rect = RectTransform::Place(parent, own, object.transform(), parts.stretched);
    }
  }
  // Runs on the final rectangle and before Visit reaches the children, which are placed after
  // this.
  if (grid) grid->Arrange(rect);
  return rect;
}

// Notes the rectangle of the viewports that are this object; true when it is one.
bool UiSystem::ClipsAsViewport(const SceneObject& object, const UiRect& rect) {
  bool clips = false;
  for (View& view : views_) {
    if (&view.scroll->viewObject() == &object) {
      view.viewport = rect;
      clips = true;
    }
  }
  return clips;
}

const DrawList& UiSystem::BuildDrawList(glm::vec2 screen) {
  Font::BeginDrawListBuild();
  Layout(screen);
  list_.Clear();
  for (const Node& node : nodes_) {
    list_.SetClip(node.clip);
    for (const Graphic* graphic : node.parts->graphics) {
      if (graphic->isActiveAndEnabled()) graphic->Build(list_, node.rect, node.scale);
    }
  }
  navigator_.BuildRing(list_);
  // An open list lies over everything, whatever view its widget sits in.
  list_.SetClip(std::nullopt);
  // The list needs the scale of its dropdown's node; when the dropdown was not laid out, no list
  // is drawn.
  if (const auto* open = static_cast<const Dropdown*>(openList_.get())) {
    for (const Node& node : nodes_) {
      if (node.object == &open->sceneObject()) open->BuildList(list_, node.scale);
    }
  }
  return list_;
}

// The pointer holds until the next Layout or the removal of a canvas, which both empty nodes_.
const UiSystem::Node* UiSystem::NodeOf(const SceneObject& object) const {
  for (const Node& node : nodes_) {
    if (node.object == &object) return &node;
  }
  return nullptr;
}

const UiRect* UiSystem::RectOf(const SceneObject& object) const {
  const Node* node = NodeOf(object);
  return node ? &node->rect : nullptr;
}

namespace {

bool CatchesPointer(const UiParts& parts) {
  // An object with no live graphic that takes raycasts lets the pointer through, even if it
  // carries a widget.
  for (const Graphic* graphic : parts.graphics) {
    if (graphic->raycastTarget && graphic->isActiveAndEnabled()) return true;
  }
  return false;
}

}  // namespace

// The first live widget on the object or above it.
Component* UiSystem::WidgetFrom(SceneObject* object) const {
  // A press on a picture inside a button climbs to the button; a disabled widget is passed over in
  // favour of one further up.
  for (; object; object = object->parent()) {
    for (Component* c : parts_.Of(*object).widgets) {
      if (c->isActiveAndEnabled()) return c;
    }
  }
  return nullptr;
}

// The topmost graphic that catches a pointer at `screen`, inside its clip.
const UiSystem::Node* UiSystem::TopmostAt(glm::vec2 screen) const {
  // Goes backwards through the drawing order, so the first hit is the one drawn last.
  for (auto node = nodes_.rbegin(); node != nodes_.rend(); ++node) {
    if (!node->rect.blocksPointer || !CatchesPointer(*node->parts)) continue;
    if (node->clip && !node->clip->Contains(screen)) continue;
    if (node->rect.Contains(screen)) return &*node;
  }
  return nullptr;
}

Component* UiSystem::TargetComponentAt(glm::vec2 screen) const {
  const Node* node = TopmostAt(screen);
  if (!node) return nullptr;
  Component* widget = WidgetFrom(node->object);
  const auto* target = ComponentCast<PointerTarget>(widget);
  // The topmost graphic takes the pointer even when nothing under it reacts.
  if (!target || !node->rect.interactable || !target->acceptsPointer()) return nullptr;
  return widget;
}

ScrollRect* UiSystem::ScrollAt(glm::vec2 screen) const {
  const Node* node = TopmostAt(screen);
  return node && node->rect.interactable ? ScrollRect::Enclosing(node->object) : nullptr;
}

bool UiSystem::Captured(int32_t fingerId) const {
  if (fingerId < 0 || fingerId >= Input::kMaxPointers) return false;
  return presses_[static_cast<size_t>(fingerId)].captured;
}

PointerTarget* UiSystem::TargetAt(glm::vec2 screen) const {
  return ComponentCast<PointerTarget>(TargetComponentAt(screen));
}

void UiSystem::FollowPanels() {
  Layout({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
  navigator_.FollowPanels();
}

void UiSystem::DispatchPointerEvents() {
  Layout({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
  // A capture lasts through the frame of the lift.
  for (Press& press : presses_) press.captured = press.captured && press.down;
  Wheel();
  bool pointerPressed = false;
  for (const Touch& touch : input_.touches()) {
    if (touch.fingerId < 0 || touch.fingerId >= Input::kMaxPointers) continue;
    switch (touch.phase) {
      case TouchPhase::Began:
        pointerPressed = true;
        Begin(touch);
        break;
      case TouchPhase::Moved:
        Move(touch);
        break;
      case TouchPhase::Stationary:
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        End(touch);
        break;
    }
  }
  // Hover comes after the touches, so it already sees a list they opened or closed. The navigator
  // comes last and learns whether a press began in this frame.
  Hover();
  navigator_.Update(pointerPressed);
}

// The widget under the mouse; an open list takes the pointer from everything below it.
void UiSystem::Hover() {
  Selectable* hovered = nullptr;
  if (input_.mousePresent() && !openList_.get()) {
    hovered = ComponentCast<Selectable>(TargetComponentAt(input_.pointerPosition()));
  }
  // setHovered runs only on a change; a widget that is gone reads as null and gets no call.
  if (hovered_.get() == hovered) return;
  if (Selectable* old = hovered_.get()) old->setHovered(false);
  if (hovered) hovered->setHovered(true);
  hovered_ = hovered;
}

void UiSystem::Wheel() {
  // An axis of -0.3 is -3 steps.
  const float steps = input_.axis("Mouse ScrollWheel") / kWheelAxisPerStep;
  if (steps == 0.0f || openList_.get()) return;
  if (ScrollRect* scroll = ScrollAt(input_.pointerPosition())) scroll->Scroll(steps);
}

// Finds the widget that this finger pressed. False means it is gone, disabled or was never there,
// and the caller sends nothing.
bool UiSystem::Deliver(const Touch& touch, Component*& component, PointerTarget*& target) {
  component = presses_[static_cast<size_t>(touch.fingerId)].target.get();
  target = ComponentCast<PointerTarget>(component);
  return target && component->isActiveAndEnabled();
}

namespace {

PointerEvent EventFor(const Touch& touch, const UiRect* rect) {
  PointerEvent e;
  e.pointerId = touch.fingerId;
  e.screen = touch.position;
  if (rect) {
    e.rect = *rect;
    e.local = rect->ToLocal(touch.position);
    e.over = rect->Contains(touch.position);
  }
  return e;
}

}  // namespace

void UiSystem::Begin(const Touch& touch) {
  Press& press = presses_[static_cast<size_t>(touch.fingerId)];
  press = Press{};
  press.down = true;
  if (const auto* open = static_cast<const Dropdown*>(openList_.get())) {
    // An open list takes the press wherever it lands. The item is kept so that End can tell
    // whether the lift is on the same row.
    press.onList = true;
    press.captured = true;
    press.item = open->ItemAt(touch.position);
    return;
  }
  Component* component = TargetComponentAt(touch.position);
  if (!component) return;
  press.target = component;
  press.captured = true;
  auto* target = ComponentCast<PointerTarget>(component);
  const Node* node = NodeOf(component->sceneObject());
  // The scroll view is only remembered here. Move hands the press over once the finger has gone
  // further than the threshold: 10 canvas units, or 20 pixels at scale 2.
  if (ScrollRect* scroll = ScrollRect::Enclosing(&component->sceneObject());
      scroll && scroll != component && !target->keepsDrags()) {
    press.scroll = scroll;
    press.downAt = touch.position;
    press.dragThreshold = kDragThreshold * (node ? node->scale : 1.0f);
  }
  target->OnPointerDown(EventFor(touch, node ? &node->rect : nullptr));
}

void UiSystem::Move(const Touch& touch) {
  Press& press = presses_[static_cast<size_t>(touch.fingerId)];
  if (press.scroll && glm::distance(touch.position, press.downAt) > press.dragThreshold) {
    HandOverToScroll(press, touch);
  }
  // After a hand-over the target is the scroll view, so this same move already reaches it as a
  // drag.
  Component* component = nullptr;
  PointerTarget* target = nullptr;
  if (!Deliver(touch, component, target)) return;
  target->OnDrag(EventFor(touch, RectOf(component->sceneObject())));
}

// The press leaves the widget without a click and becomes the scroll view's drag.
void UiSystem::HandOverToScroll(Press& press, const Touch& touch) {
  // The exchange makes the hand-over a single try: if the view is gone or disabled, the press
  // stays with the widget.
  Component* scroll = std::exchange(press.scroll, nullptr).get();
  if (!scroll || !scroll->isActiveAndEnabled()) return;
  Component* widget = press.target.get();
  if (auto* target = ComponentCast<PointerTarget>(widget); target && widget->isActiveAndEnabled()) {
    target->OnPointerUp(EventFor(touch, RectOf(widget->sceneObject())));
  }
  press.target = scroll;
  ComponentCast<PointerTarget>(scroll)->OnPointerDown(
      EventFor(touch, RectOf(scroll->sceneObject())));
}

void UiSystem::End(const Touch& touch) {
  Press& slot = presses_[static_cast<size_t>(touch.fingerId)];
  // The slot is emptied before any handler runs; only `captured` is put back, until the next
  // dispatch finds `down` false and clears it.
  Press press = std::exchange(slot, Press{});
  slot.captured = press.captured;
  if (press.onList) {
    if (auto* open = static_cast<Dropdown*>(openList_.get())) {
      // A choice needs a lift on the row that was pressed. A cancelled touch, or a press beside
      // the rows, just closes the list.
      const bool chosen = touch.phase == TouchPhase::Ended && press.item >= 0 &&
                          open->ItemAt(touch.position) == press.item;
      open->Hide();
      if (chosen) open->setValue(press.item);
    }
    return;
  }
  Component* component = press.target.get();
  auto* target = ComponentCast<PointerTarget>(component);
  if (!target || !component->isActiveAndEnabled()) return;
  // Built before OnPointerUp, because the event copies the rectangle and so outlasts a handler
  // that empties nodes_.
  const PointerEvent e = EventFor(touch, RectOf(component->sceneObject()));
  target->OnPointerUp(e);
  // The release may have hidden or removed the widget.
  if (touch.phase == TouchPhase::Ended && press.target.get() && component->isActiveAndEnabled() &&
      TargetComponentAt(touch.position) == component) {
    // The condition asks press.target before it touches `component`, since the raw pointer may be
    // stale by now. Lifting away from the widget, or a cancelled touch, gives no click.
    target->OnPointerClick(e);
  }
}
