#include "level/GearIndicator.h"

#include "level/InputSystem.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/Text.h"

namespace {

const ComponentRegistration<GearIndicator> registration("GearIndicator", [](auto& type) {
  type.Field("input", &GearIndicator::input).Field("reverseColor", &GearIndicator::reverseColor);
});

}  // namespace

void GearIndicator::Awake() {
  label_ = sceneObject().GetComponent<Text>();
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
  const bool reverse = driving && driving->isReversing();
  label_->setText(reverse ? "R" : "D");
  label_->color = reverse ? reverseColor : driveColor_;
}
