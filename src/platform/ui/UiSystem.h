#pragma once

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Subsystem.h"
#include "platform/input/Input.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/UiRect.h"

class Engine;
class Canvas;
class Component;
class Dropdown;
class PointerTarget;
class SceneObject;

// Lays out the canvases, hands pointers to widgets and builds the UI's draw data.
//
// Pointers: a pointer that goes down over a widget presses that widget and keeps reaching it
// (drags, the lift) until it lifts, so one thumb can steer while the other holds the throttle.
// The topmost raycast-target graphic under a pointer decides what it hits; the widget is the
// first one on that graphic's object or above it. An open drop-down list takes the next pointer.
class UiSystem : public Subsystem {
 public:
  explicit UiSystem(Engine& engine);

  void Add(Canvas* canvas);
  void Remove(Canvas* canvas);
  void Open(Dropdown* dropdown);
  void Close(Dropdown* dropdown);

  // Places every UI object of the active canvases on a drawable of `screen` pixels.
  void Layout(glm::vec2 screen);
  // Layout, then the triangles of every visible graphic, canvases in sorting order.
  const DrawList& BuildDrawList(glm::vec2 screen);
  // The widget a pointer at `screen` would press (after a layout), or null.
  PointerTarget* TargetAt(glm::vec2 screen) const;

  void DispatchPointerEvents() override;

 private:
  struct Node {
    SceneObject* object;
    UiRect rect;
    float scale;
  };
  struct Press {
    Ref<Component> target;
    bool onList = false;
    int32_t item = -1;
  };

  void Visit(SceneObject& object, const UiRect& parent, float scale);
  const UiRect* RectOf(const SceneObject& object) const;
  Component* TargetComponentAt(glm::vec2 screen) const;
  void Begin(const Touch& touch);
  void Move(const Touch& touch);
  void End(const Touch& touch);
  bool Deliver(const Touch& touch, Component*& component, PointerTarget*& target);

  Input& input_;
  std::vector<Canvas*> canvases_;
  std::vector<Node> nodes_;
  DrawList list_;
  std::array<Press, Input::kMaxPointers> presses_;
  Ref<Component> openList_;
};
