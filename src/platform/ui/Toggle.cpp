/*
 * A change of state is stored and shown by SetIsOnWithoutNotify; setIsOn adds the event on top,
 * and clicks and submits both go through setIsOn.
 */
#include "platform/ui/Toggle.h"

#include "platform/engine/ComponentRegistry.h"

void Toggle::Awake() {
  ShowState();
}

void Toggle::setIsOn(bool on) {
  // The early return limits the event to real changes, so a handler that sets the same value again
  // does not loop.
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowState();
}

void Toggle::ShowState() {
  if (Graphic* mark = graphic.get()) mark->setEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  setIsOn(!isOn_);
}

void Toggle::Submit() {
  FlashPressed();
  setIsOn(!isOn_);
}

struct ToggleFields {
  static constexpr auto isOn = &Toggle::isOn_;
};

namespace {

const ComponentRegistration<Toggle> registration(
    "Toggle", "An on/off switch: a click flips it, showing or hiding its check mark.",
    [](auto& type) {
      SelectableFields<decltype(type), Toggle>(type);
      type.Field("isOn", ToggleFields::isOn, "The state.")
          .Field("graphic", &Toggle::graphic, "The check mark, shown while on.")
          .Field("onValueChanged", &Toggle::onValueChanged,
                 "Called with the new state on every change.");
    });

}  // namespace
