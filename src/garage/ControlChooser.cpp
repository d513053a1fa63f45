#include "garage/ControlChooser.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Prefs.h"
#include "state/SavedKeys.h"

namespace {

const ComponentRegistration<ControlChooser> registration("ControlChooser", [](auto& type) {
  type.Field("wheelMark", &ControlChooser::wheelMark)
      .Field("arrowsMark", &ControlChooser::arrowsMark)
      .Field("tiltMark", &ControlChooser::tiltMark)
      .Operation("Choose", &ControlChooser::Choose);
});

constexpr int32_t kWheel = 0, kArrows = 1, kTilt = 3;

}  // namespace

void ControlChooser::OnEnable() {
  ShowChoice(Prefs::Current() ? keys::ControlType.Get() : kWheel);
}

void ControlChooser::Choose(int32_t controlType) {
  if (controlType != kWheel && controlType != kArrows && controlType != kTilt) return;
  if (Prefs::Current()) keys::ControlType.Set(controlType);
  ShowChoice(controlType);
}

void ControlChooser::ShowChoice(int32_t controlType) const {
  Show(wheelMark, controlType == kWheel);
  Show(arrowsMark, controlType == kArrows);
  Show(tiltMark, controlType == kTilt);
}
