#pragma once

#include "platform/car/CarController.h"
#include "platform/car/SteeringWheel.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"

// Drives the vehicle kit's car from every control at once, for trying the car out: arrows or
// WASD and a gamepad, Space for the hand brake and R for reverse, and the on-screen steering
// wheel, throttle and brake buttons and gear control. Shows the speed and gear in `hud`.
class SandboxDriver : public Component {
 public:
  Ref<SteeringWheel> wheel;
  Ref<Scrollbar> gear;
  Ref<Text> hud;

  void ThrottleDown() { throttleHeld_ = true; }
  void ThrottleUp() { throttleHeld_ = false; }
  void BrakeDown() { brakeHeld_ = true; }
  void BrakeUp() { brakeHeld_ = false; }
  // The gear control: at its top (1) the car reverses.
  void GearChanged(float value);

  void Start() override;
  void Update() override;

  bool reversing() const { return reversing_; }

 private:
  void ShowState(float kmh);

  Ref<CarController> car_;
  bool throttleHeld_ = false;
  bool brakeHeld_ = false;
  bool reversing_ = false;
};
