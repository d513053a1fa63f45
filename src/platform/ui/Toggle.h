#pragma once

#include "platform/engine/Event.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"

// An on/off switch. A click flips it; every change of state, by a click or by code, shows or
// hides `graphic` (the check mark) and runs `onValueChanged` with the new state.
class Toggle : public Selectable {
 public:
  Ref<Graphic> graphic;
  Event onValueChanged;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void Awake() override;
  void OnPointerClick(const PointerEvent& e) override;
  void Submit() override;

 private:
  friend struct ToggleFields;
  void ShowState();

  bool isOn_ = true;
};
