#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerTarget.h"
#include "platform/ui/RectTransform.h"

UiSystem::UiSystem(Engine& engine) : input_(engine.GetOrAddSubsystem<Input>()) {}

void UiSystem::Add(Canvas* canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) {
    canvases_.push_back(canvas);
  }
}

void UiSystem::Remove(Canvas* canvas) {
  std::erase(canvases_, canvas);
}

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
  nodes_.clear();
  std::stable_sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  for (Canvas* canvas : canvases_) {
    if (!canvas->isActiveAndEnabled()) continue;
    SceneObject& root = canvas->sceneObject();
    const UiRect rect = canvas->ScreenRect(screen);
    const float scale = canvas->ScaleFor(screen);
    if (auto* placed = root.GetComponent<RectTransform>()) placed->setPlaced(rect);
    nodes_.push_back({&root, rect, scale});
    for (size_t i = 0; i < root.childCount(); ++i) Visit(*root.child(i), rect, scale);
  }
}

void UiSystem::Visit(SceneObject& object, const UiRect& parent, float scale) {
  if (!object.activeSelf() || object.GetComponent<Canvas>()) return;
  RectTransform* own = object.GetComponent<RectTransform>();
  UiRect rect = RectTransform::Place(parent, own, object.transform());
  if (const CanvasGroup* group = object.GetComponent<CanvasGroup>(); group && group->enabled()) {
    rect.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    rect.interactable = rect.interactable && group->interactable;
    rect.blocksPointer = rect.blocksPointer && group->blocksRaycasts;
  }
  if (own) own->setPlaced(rect);
  nodes_.push_back({&object, rect, scale});
  for (size_t i = 0; i < object.childCount(); ++i) Visit(*object.child(i), rect, scale);
}

const DrawList& UiSystem::BuildDrawList(glm::vec2 screen) {
  Layout(screen);
  list_.Clear();
  for (const Node& node : nodes_) {
    for (size_t i = 0; i < node.object->componentCount(); ++i) {
      const auto* graphic = dynamic_cast<const Graphic*>(node.object->component(i));
      if (graphic && graphic->isActiveAndEnabled()) graphic->Build(list_, node.rect, node.scale);
    }
  }
  if (const auto* open = static_cast<const Dropdown*>(openList_.get())) {
    for (const Node& node : nodes_) {
      if (node.object == &open->sceneObject()) open->BuildList(list_, node.scale);
    }
  }
  return list_;
}

const UiRect* UiSystem::RectOf(const SceneObject& object) const {
  for (const Node& node : nodes_) {
    if (node.object == &object) return &node.rect;
  }
  return nullptr;
}

namespace {

bool CatchesPointer(const SceneObject& object) {
  for (size_t i = 0; i < object.componentCount(); ++i) {
    const auto* graphic = dynamic_cast<const Graphic*>(object.component(i));
    if (graphic && graphic->raycastTarget && graphic->isActiveAndEnabled()) return true;
  }
  return false;
}

// The first live widget on the object or above it.
Component* WidgetFrom(SceneObject* object) {
  for (; object; object = object->parent()) {
    for (size_t i = 0; i < object->componentCount(); ++i) {
      Component* c = object->component(i);
      if (c->isActiveAndEnabled() && dynamic_cast<PointerTarget*>(c)) return c;
    }
  }
  return nullptr;
}

}  // namespace

Component* UiSystem::TargetComponentAt(glm::vec2 screen) const {
  for (auto node = nodes_.rbegin(); node != nodes_.rend(); ++node) {
    if (!node->rect.blocksPointer || !CatchesPointer(*node->object)) continue;
    if (!node->rect.Contains(screen)) continue;
    Component* widget = WidgetFrom(node->object);
    const auto* target = dynamic_cast<PointerTarget*>(widget);
    // The topmost graphic takes the pointer even when nothing under it reacts.
    if (!target || !node->rect.interactable || !target->acceptsPointer()) return nullptr;
    return widget;
  }
  return nullptr;
}

PointerTarget* UiSystem::TargetAt(glm::vec2 screen) const {
  return dynamic_cast<PointerTarget*>(TargetComponentAt(screen));
}

void UiSystem::DispatchPointerEvents() {
  Layout({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
  for (const Touch& touch : input_.touches()) {
    if (touch.fingerId < 0 || touch.fingerId >= Input::kMaxPointers) continue;
    switch (touch.phase) {
      case TouchPhase::Began:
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
}

bool UiSystem::Deliver(const Touch& touch, Component*& component, PointerTarget*& target) {
  component = presses_[static_cast<size_t>(touch.fingerId)].target.get();
  target = dynamic_cast<PointerTarget*>(component);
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
  if (const auto* open = static_cast<const Dropdown*>(openList_.get())) {
    press.onList = true;
    press.item = open->ItemAt(touch.position);
    return;
  }
  Component* component = TargetComponentAt(touch.position);
  if (!component) return;
  press.target = component;
  dynamic_cast<PointerTarget*>(component)->OnPointerDown(
      EventFor(touch, RectOf(component->sceneObject())));
}

void UiSystem::Move(const Touch& touch) {
  Component* component = nullptr;
  PointerTarget* target = nullptr;
  if (!Deliver(touch, component, target)) return;
  target->OnDrag(EventFor(touch, RectOf(component->sceneObject())));
}

void UiSystem::End(const Touch& touch) {
  Press press = std::exchange(presses_[static_cast<size_t>(touch.fingerId)], Press{});
  if (press.onList) {
    if (auto* open = static_cast<Dropdown*>(openList_.get())) {
      const bool chosen = touch.phase == TouchPhase::Ended && press.item >= 0 &&
                          open->ItemAt(touch.position) == press.item;
      open->Hide();
      if (chosen) open->setValue(press.item);
    }
    return;
  }
  Component* component = press.target.get();
  auto* target = dynamic_cast<PointerTarget*>(component);
  if (!target || !component->isActiveAndEnabled()) return;
  const PointerEvent e = EventFor(touch, RectOf(component->sceneObject()));
  target->OnPointerUp(e);
  // The release may have hidden or removed the widget.
  if (touch.phase == TouchPhase::Ended && press.target.get() && component->isActiveAndEnabled() &&
      TargetComponentAt(touch.position) == component) {
    target->OnPointerClick(e);
  }
}
