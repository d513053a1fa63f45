#pragma once

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerTarget.h"

// What the interactive widgets share: they can be switched off, and they tint their target
// graphic while pressed or switched off.
class Selectable : public Component, public PointerTarget {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool acceptsPointer() const override { return interactable; }
  bool pressed() const { return pressedBy_ > 0; }

  void LateUpdate() override;  // keeps the tint in step with the state
  void OnDisable() override;

 protected:
  void OnPointerDown(const PointerEvent&) override { ++pressedBy_; }
  void OnPointerUp(const PointerEvent&) override {
    if (pressedBy_ > 0) --pressedBy_;
  }

 private:
  int pressedBy_ = 0;
};

// Registers the shared fields of a selectable widget type.
template <class Builder, class T>
void SelectableFields(Builder& type) {
  type.Field("interactable", InheritedField<T>(&Selectable::interactable))
      .Field("targetGraphic", InheritedField<T>(&Selectable::targetGraphic))
      .Field("normalColor", InheritedField<T>(&Selectable::normalColor))
      .Field("pressedColor", InheritedField<T>(&Selectable::pressedColor))
      .Field("disabledColor", InheritedField<T>(&Selectable::disabledColor));
}
