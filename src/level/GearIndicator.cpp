/*
 * Polls the driving input and writes the gear letter with its colour, first in Awake and then in
 * each LateUpdate.
 */
#include "level/GearIndicator.h"

#include "level/InputSystem.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/Text.h"

namespace {

const ComponentRegistration<GearIndicator> registration(
    "GearIndicator",
    "Shows the gear on the HUD: \"R\" in the reverse colour while reversing, \"D\" otherwise.",
    [](auto& type) {
      type.Field("input", &GearIndicator::input, "The driving input whose gear is shown.")
          .Field("reverseColor", &GearIndicator::reverseColor,
                 "Colour of the \"R\" while reversing.");
    });

}  // namespace

void GearIndicator::Awake() {
  label_ = sceneObject().GetComponent<Text>();
  // Must be taken before the first Show, which writes the colour; read later, it could already be
  // the reverse colour.
  if (label_) driveColor_ = label_->color;
  Show();
}

// After the frame's updates, so a tap on the reverse key shows in the frame it was read.
void GearIndicator::LateUpdate() {
  Show();
}

void GearIndicator::Show() {
  if (!label_) return;
  const InputSystem* driving = input.get();
  // Without a driving input the label falls back to "D".
  const bool reverse = driving && driving->isReversing();
  label_->setText(reverse ? "R" : "D");
  label_->color = reverse ? reverseColor : driveColor_;
}
