/*
 * Saves the chosen way of steering under keys::ControlType and shows the mark that belongs to it,
 * reading the saved value back when enabled.
 */
#include "garage/ControlChooser.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Prefs.h"
#include "state/SavedKeys.h"

namespace {

const ComponentRegistration<ControlChooser> registration(
    "ControlChooser",
    "Chooses how the car is steered on a touch screen: steering wheel, arrow buttons or tilting.",
    [](auto& type) {
      type.Field("wheelMark", &ControlChooser::wheelMark,
                 "The mark shown when the steering wheel is chosen.")
          .Field("arrowsMark", &ControlChooser::arrowsMark,
                 "The mark shown when the arrow buttons are chosen.")
          .Field("tiltMark", &ControlChooser::tiltMark, "The mark shown when tilting is chosen.")
          .Operation(
              "Choose", &ControlChooser::Choose,
              "Takes 0 (steering wheel), 1 (arrow buttons) or 3 (tilt); other values are ignored.");
    });

constexpr int32_t kWheel = 0, kArrows = 1, kTilt = 3;

}  // namespace

void ControlChooser::OnEnable() {
  // With no current Prefs there is nothing to read, so the wheel counts as chosen.
  ShowChoice(Prefs::Current() ? keys::ControlType.Get() : kWheel);
}

void ControlChooser::Choose(int32_t controlType) {
  // The valid values have a gap at 2, so a plain range check from 0 to 3 would let a wrong one
  // through.
  if (controlType != kWheel && controlType != kArrows && controlType != kTilt) return;
  if (Prefs::Current()) keys::ControlType.Set(controlType);
  ShowChoice(controlType);
}

void ControlChooser::ShowChoice(int32_t controlType) const {
  // Setting all three marks hides the previous one; a saved 2 would leave none shown.
  Show(wheelMark, controlType == kWheel);
  Show(arrowsMark, controlType == kArrows);
  Show(tiltMark, controlType == kTilt);
}
