#pragma once

#include "platform/car/SteeringWheel.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerTarget.h"

// The on-screen steering wheel: the pointer that grabs it turns the vehicle kit's wheel model
// around the picture's centre, and the picture turns with the model's angle.
class SteeringWheelView : public Component, public PointerTarget {
 public:
  Ref<SteeringWheel> wheel;

  bool keepsDrags() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void LateUpdate() override;
  void OnDisable() override;
};
