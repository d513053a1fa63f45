#include "level/GearIndicator.h"

#include "level/InputSystem.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/Text.h"

namespace {

const ComponentRegistration<GearIndicator> registration("GearIndicator", [](auto& type) {
  type.Field("input", &GearIndicator::input);
});

}  // namespace

void GearIndicator::Awake() {
  label_ = sceneObject().GetComponent<Text>();
  Show();
}

// After the frame's updates, so a tap on the reverse key shows in the frame it was read.
void GearIndicator::LateUpdate() {
  Show();
}

void GearIndicator::Show() {
  if (!label_) return;
  const InputSystem* driving = input.get();
  label_->setText(driving && driving->isReversing() ? "R" : "D");
}
