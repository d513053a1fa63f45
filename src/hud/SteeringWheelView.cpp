/*
 * Passes pointer positions to the wheel model and turns the picture by the angle the model
 * reports, keeping no angle of its own. Reading the model every LateUpdate makes the picture
 * follow it even when no pointer is down.
 */
#include "hud/SteeringWheelView.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"

void SteeringWheelView::OnPointerDown(const PointerEvent& e) {
  if (SteeringWheel* model = wheel.get()) model->Press(e.screen, e.rect.At({0.5f, 0.5f}));
}

void SteeringWheelView::OnDrag(const PointerEvent& e) {
  if (SteeringWheel* model = wheel.get()) model->DragTo(e.screen);
}

void SteeringWheelView::OnPointerUp(const PointerEvent&) {
  if (SteeringWheel* model = wheel.get()) model->Release();
}

void SteeringWheelView::OnDisable() {
  // Hiding the view in mid-drag must not leave the model held, so the grip is let go here as well.
  if (SteeringWheel* model = wheel.get()) model->Release();
}

void SteeringWheelView::LateUpdate() {
  // The model's angle grows clockwise; the UI's rotation grows counter-clockwise.
  if (const SteeringWheel* model = wheel.get()) {
    // A model angle of 30 gives a z rotation of -30.
    transform().setLocalEulerAngles({0.0f, 0.0f, -model->angle()});
  }
}

namespace {

const ComponentRegistration<SteeringWheelView> registration(
    "SteeringWheelView",
    "The on-screen steering wheel: a grabbing pointer turns the car's wheel, and the picture turns "
    "with it.",
    [](auto& type) {
      type.Field("wheel", &SteeringWheelView::wheel,
                 "The steering wheel model this picture drives.");
    });

}  // namespace
