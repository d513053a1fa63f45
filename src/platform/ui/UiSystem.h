#pragma once

#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Subsystem.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/UiParts.h"
#include "platform/ui/UiRect.h"

class Engine;
class Canvas;
class Component;
class Dropdown;
class FocusScope;
class PointerTarget;
class RectTransform;
class SceneObject;
class ScrollRect;
class Selectable;

// Lays out the canvases, hands pointers to widgets and builds the UI's draw data.
//
// Pointers: a pointer that goes down over a widget presses that widget and keeps reaching it
// (drags, the lift) until it lifts, so one thumb can steer while the other holds the throttle.
// The topmost raycast-target graphic under a pointer decides what it hits; the widget is the
// first one on that graphic's object or above it. An open drop-down list takes the next pointer.
//
// Scroll views: what lies under a scroll view's viewport is drawn only inside the viewport's
// rectangle (its screen-aligned bounds; nested views intersect) and is out of the pointers' reach
// outside it. A press on a widget inside a scroll view becomes the view's drag once the pointer
// has moved 10 canvas units: the widget is released without a click. Widgets that follow drags
// themselves (sliders, scroll bars) keep theirs. The mouse wheel scrolls the innermost view under
// the mouse pointer.
//
// Keys and the gamepad: see FocusNavigator; the widget under the mouse is highlighted.
//
// Layout: a grid layout group places its children, and a scroll view keeps its content within
// its ends, as the pass reaches them, before their children are placed.
class UiSystem : public Subsystem {
 public:
  explicit UiSystem(Engine& engine);

  void Add(Canvas* canvas);
  void Remove(Canvas* canvas);
  void Open(Dropdown* dropdown);
  void Close(Dropdown* dropdown);
  void Add(FocusScope* scope);
  void Remove(FocusScope* scope);

  // The modal scopes open now (active and enabled), the one drawn on top first; `out` is
  // overwritten, so a caller that keeps it allocates only the first time.
  void ModalScopes(std::vector<FocusScope*>& out) const;
  // `a` is drawn over `b`: on a canvas later in sorting order, or after it in the same canvas.
  bool DrawnAbove(const SceneObject& a, const SceneObject& b) const;

  // Places every UI object of the active canvases on a drawable of `screen` pixels.
  void Layout(glm::vec2 screen);
  // Layout, then the triangles of every visible graphic, canvases in sorting order.
  const DrawList& BuildDrawList(glm::vec2 screen);
  // The widget a pointer at `screen` would press (after a layout), or null.
  PointerTarget* TargetAt(glm::vec2 screen) const;
  // True from the frame a pointer (a touch's fingerId) goes down on a widget or a scroll view
  // of the UI through the frame it lifts, so that a camera leaves that drag to the UI.
  bool Captured(int32_t fingerId) const;

  // Lays the UI out again and lets the focus follow the panels opened or closed since the
  // frame's pointer events (FocusNavigator::FollowPanels).
  void FollowPanels();

  FocusNavigator& focus() { return navigator_; }
  const FocusNavigator& focus() const { return navigator_; }

  void DispatchPointerEvents() override;

 private:
  friend class FocusNavigator;

  struct Node {
    SceneObject* object;
    const UiParts* parts;
    UiRect rect;
    float scale;
    std::optional<ClipRect> clip;  // none: the whole screen
  };
  // A scroll view met in the layout pass, and its viewport's rectangle once that is placed.
  struct View {
    ScrollRect* scroll;
    std::optional<UiRect> viewport;
  };
  struct Press {
    Ref<Component> target;
    Ref<Component> scroll;  // the view a press on a widget inside it turns into a drag of
    glm::vec2 downAt{0.0f};
    float dragThreshold = 0.0f;  // pixels
    bool down = false;
    bool captured = false;
    bool onList = false;
    int32_t item = -1;
  };

  void Visit(SceneObject& object, const UiRect& parent, float scale, std::optional<ClipRect> clip);
  UiRect PlaceContent(SceneObject& object, const UiParts& parts, const UiRect& parent);
  bool ClipsAsViewport(const SceneObject& object, const UiRect& rect);
  const Node* NodeOf(const SceneObject& object) const;
  const UiRect* RectOf(const SceneObject& object) const;
  const Node* TopmostAt(glm::vec2 screen) const;
  Component* WidgetFrom(SceneObject* object) const;
  Component* TargetComponentAt(glm::vec2 screen) const;
  ScrollRect* ScrollAt(glm::vec2 screen) const;
  void Wheel();
  void Begin(const Touch& touch);
  void Move(const Touch& touch);
  void HandOverToScroll(Press& press, const Touch& touch);
  void End(const Touch& touch);
  bool Deliver(const Touch& touch, Component*& component, PointerTarget*& target);
  void Hover();

  Input& input_;
  mutable UiPartsCache parts_;
  std::vector<Canvas*> canvases_;
  std::vector<FocusScope*> scopes_;
  std::vector<Node> nodes_;
  std::vector<View> views_;
  DrawList list_;
  std::array<Press, Input::kMaxPointers> presses_;
  Ref<Component> openList_;
  Ref<Selectable> hovered_;
  FocusNavigator navigator_;
};
