/*
 * Merges the on-screen controls with the keys and pad axes into one Move call on the scene's car
 * each frame, then shows the car's speed. The pedal operations only set flags, which Update reads,
 * so a held pedal keeps acting until its Up operation comes. The R key and the gear control share
 * one reverse flag, which decides both the sign of the motor input and the letter in the label.
 */
#include "level/SandboxDriver.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

void SandboxDriver::Start() {
  if (Engine* world = sceneObject().world()) car_ = world->FindObjectOfType<CarController>();
}

void SandboxDriver::GearChanged(float value) {
  reversing_ = value > 0.5f;
}

void SandboxDriver::Update() {
  if (Input::GetKeyDown(KeyCode::R)) {
    reversing_ = !reversing_;
    // Set without notifying, because the flag has already been flipped here and the control only
    // has to follow it.
    if (Scrollbar* g = gear.get()) g->SetValueWithoutNotify(reversing_ ? 1.0f : 0.0f);
  }
  CarController* car = car_.get();
  if (!car) return;
  // The keys as they are: the car's own steering speed eases the wheels.
  const float vertical = Input::GetAxisRaw("Vertical");
  const float keys = Input::GetAxisRaw("Horizontal");
  const float onScreen = wheel ? wheel->GetClampedValue() : 0.0f;
  // The larger deflection wins and a tie goes to the keys: wheel -0.3 with no key steers -0.3, and
  // a key at 1 beats it.
  const float steer = std::abs(onScreen) > std::abs(keys) ? onScreen : keys;
  const bool drive = throttleHeld_ || vertical > 0.0f;
  const float motor = drive ? (reversing_ ? -1.0f : 1.0f) : 0.0f;
  const bool hand = brakeHeld_ || vertical < 0.0f || Input::GetKey(KeyCode::Space);
  car->Move(motor, steer, hand);
  ShowState(car->speed());
}

void SandboxDriver::ShowState(float kmh) {
  Text* label = hud.get();
  if (!label) return;
  char line[48];
  std::snprintf(line, sizeof line, "%d km/h   %s", static_cast<int>(std::lround(std::abs(kmh))),
                reversing_ ? "R" : "D");
  label->setText(line);
}

namespace {

const ComponentRegistration<SandboxDriver> registration(
    "SandboxDriver",
    "Drives the car from every control at once for trying it out: keys, pad, and the on-screen "
    "wheel, pedals and gear.",
    [](auto& type) {
      type.Field("wheel", &SandboxDriver::wheel, "The on-screen steering wheel.")
          .Field("gear", &SandboxDriver::gear, "The on-screen gear control.")
          .Field("hud", &SandboxDriver::hud, "Shows the speed and gear.")
          .Operation("ThrottleDown", &SandboxDriver::ThrottleDown, "Holds the on-screen throttle.")
          .Operation("ThrottleUp", &SandboxDriver::ThrottleUp, "Lets go of the on-screen throttle.")
          .Operation("BrakeDown", &SandboxDriver::BrakeDown, "Holds the on-screen brake.")
          .Operation("BrakeUp", &SandboxDriver::BrakeUp, "Lets go of the on-screen brake.")
          .Operation("GearChanged", &SandboxDriver::GearChanged,
                     "Follows the gear control: at its top (1) the car reverses.");
    });

}  // namespace
