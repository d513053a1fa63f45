/*
 * Keeps the steering choice in the preferences and shows the matching mark, reading the saved
 * value each time the object is enabled.
 */
#include "platform/vehicle/ControlChooser.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Prefs.h"

namespace {

const ComponentRegistration<ControlChooser> registration("ControlChooser", [](auto& type) {
  type.Field("wheelMark", &ControlChooser::wheelMark)
      .Field("arrowsMark", &ControlChooser::arrowsMark)
      .Field("tiltMark", &ControlChooser::tiltMark)
      .Operation("Choose", &ControlChooser::Choose);
});

constexpr const char* kControlType = "ControlType";
// These numbers are written to the save, so changing one would alter what existing saves mean.
constexpr int32_t kWheel = 0, kArrows = 1, kTilt = 3;

}  // namespace

void ControlChooser::OnEnable() {
  const Prefs* prefs = Prefs::Current();
  // Without preferences the wheel is marked; a stored number outside the three leaves all marks
  // hidden.
  ShowChoice(prefs ? prefs->GetInt(kControlType) : kWheel);
}

void ControlChooser::Choose(int32_t controlType) {
  if (controlType != kWheel && controlType != kArrows && controlType != kTilt) return;
  if (Prefs* prefs = Prefs::Current()) prefs->SetInt(kControlType, controlType);
  ShowChoice(controlType);
}

void ControlChooser::ShowChoice(int32_t controlType) const {
  Show(wheelMark, controlType == kWheel);
  Show(arrowsMark, controlType == kArrows);
  Show(tiltMark, controlType == kTilt);
}
