#pragma once

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerTarget.h"

// What the interactive widgets share: they can be switched off, and they show their state on
// their target graphic (without one, the graphic on their object). Under the mouse or holding the
// keyboard focus a widget lights up a little; pressed, it darkens and shrinks by kPressShrink
// about its pivot; both ease in and out over kEaseSeconds of real time, so menus animate while
// the game is paused. Tints multiply the graphic's colour.
//
// Keys and the gamepad reach a widget through the focus: `Submit` is its press, `Adjust` a
// navigation step that the widget may take for itself (a slider's value) instead of moving the
// focus. `navigable` false keeps the focus away (controls that are only ever touched).
class Selectable : public Component, public PointerTarget {
 public:
  static constexpr float kEaseSeconds = 0.1f;
  static constexpr float kHoverLift = 0.12f;  // of the way to white
  static constexpr float kPressShrink = 0.05f;
  bool interactable = true;
  bool navigable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::white();
  Color highlightedColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool acceptsPointer() const override { return interactable; }
  bool pressed() const { return pressedBy_ > 0 || pressedFlash_ > 0.0f; }
  bool hovered() const { return hovered_; }
  bool focused() const { return focused_; }

  virtual void Submit() {}
  virtual bool Adjust(NavigationStep) { return false; }

  // For the UI system.
  void setHovered(bool on) { hovered_ = on; }
  void setFocused(bool on) { focused_ = on; }

  void LateUpdate() override;  // eases the look toward the state
  void OnDisable() override;

 protected:
  void OnPointerDown(const PointerEvent&) override { ++pressedBy_; }
  void OnPointerUp(const PointerEvent&) override {
    if (pressedBy_ > 0) --pressedBy_;
  }
  // Shows the pressed look for a moment: a key press has no lift to wait for.
  void FlashPressed();

 private:
  void Show(float hover, float press);

  int pressedBy_ = 0;
  float pressedFlash_ = 0.0f;  // seconds of real time left
  bool hovered_ = false;
  bool graphicSought_ = false;  // the object's own graphic stands in for an unset target
  bool focused_ = false;
  float hover_ = 0.0f;         // 0 … 1, eased toward hovered or focused
  float press_ = 0.0f;         // 0 … 1, eased toward pressed
  glm::vec3 restScale_{1.0f};  // the object's own scale before the press shrank it
  bool scaled_ = false;
};

// Registers the shared fields of a selectable widget type.
template <class Builder, class T>
void SelectableFields(Builder& type) {
  type.Field("interactable", InheritedField<T>(&Selectable::interactable),
             "Whether the widget takes presses; off shows it in the disabled colour.")
      .Field("targetGraphic", InheritedField<T>(&Selectable::targetGraphic),
             "The graphic that shows the widget's state (empty: the graphic on its object).")
      .Field("navigable", InheritedField<T>(&Selectable::navigable),
             "Whether keys and the pad can move the focus to it.")
      .Field("normalColor", InheritedField<T>(&Selectable::normalColor), "Tint at rest.")
      .Field("highlightedColor", InheritedField<T>(&Selectable::highlightedColor),
             "Tint under the pointer or with the focus.")
      .Field("pressedColor", InheritedField<T>(&Selectable::pressedColor), "Tint while pressed.")
      .Field("disabledColor", InheritedField<T>(&Selectable::disabledColor),
             "Tint while not interactable.");
}
