/*
 * Collects throttle, steering and hand brake from several sources into three shared values and
 * hands them to the car once per Update. On-screen controls write those values through the public
 * operations, while keys, tilt and the steering wheel are polled. The key readers for the two
 * control types differ: the keyboard one rewrites the values every frame, the other writes only
 * while a key is held and once on its release. The flag isnofuel is true while there is fuel, so
 * its negation keeps the brake on.
 */
#include "level/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "state/SavedKeys.h"

namespace {

const ComponentRegistration<InputSystem> registration(
    "InputSystem",
    "Turns the player's keys or on-screen controls into throttle, steering and hand brake for the "
    "car, and keeps the gear.",
    [](auto& type) {
      using I = InputSystem;
      type.Field(
              "controllType", &I::controllType,
              "The controls a level starts with before the player has touched or pressed anything.")
          .Field("autoSwitch", &I::autoSwitch,
                 "Starts with the on-screen controls whatever controllType says.")
          .Field("reverseImage", &I::reverseImage,
                 "The gear button's picture, showing whether the car reverses.")
          .Field("reverseOffSprite", &I::reverseOffSprite,
                 "The gear button's picture while driving forward.")
          .Field("reverseOnSprite", &I::reverseOnSprite,
                 "The gear button's picture while reversing.")
          .Field("steeringWheel", &I::steeringWheel,
                 "The on-screen steering wheel that steers when chosen.")
          .Field("sWheel", &I::sWheel,
                 "The on-screen steering wheel's object, shown when it is chosen.")
          .Field("arrowKeys", &I::arrowKeys,
                 "The on-screen arrow buttons, shown when they are chosen.")
          .Field("gearDirection", &I::gearDirection,
                 "The gear control position last followed: 0 drive, 1 reverse.")
          .Operation("Throttle", &I::Throttle, "Presses the throttle (backwards while reversing).")
          .Operation("ThrottleRelease", &I::ThrottleRelease, "Lets go of the on-screen throttle.")
          .Operation("Steer", &I::Steer, "Steers right (true) or left (false).")
          .Operation("SteerRelease", &I::SteerRelease, "Lets go of the on-screen steering buttons.")
          .Operation(
              "Brake", &I::Brake,
              "Holds (true) or releases (false) the hand brake; an empty tank keeps it held.")
          .Operation("Brakefillfuel", &I::Brakefillfuel,
                     "Holds the car (true) or lets it go again with fuel in the tank (false).")
          .Operation("ToggleReversing", &I::ToggleReversing,
                     "Follows the gear control: reverse at its top, drive at its bottom.")
          .Operation("issWheelControl", &I::issWheelControl,
                     "Chooses the on-screen steering wheel and saves the choice.")
          .Operation("isarrowKeys", &I::isarrowKeys,
                     "Chooses the on-screen arrow buttons and saves the choice.")
          .Operation("isaccelInput", &I::isaccelInput,
                     "Chooses tilt steering and saves the choice.");
    });

constexpr float kTiltDeadZone = 0.2f;

}  // namespace

void InputSystem::Start() {
  StartRoutine(StartRoutineSteps());
}

Routine InputSystem::StartRoutineSteps() {
  // Finds the gear control for a level set to on-screen play; SwitchControls does the same for a
  // later change.
  if (controllType == InputType::Mobile) ListenToGear();
  if (autoSwitch) controllType = InputType::Mobile;
  camManager = sceneObject().GetComponent<CameraSwitcher>();
  ApplyControlType(keys::ControlType.Get());
  co_await WaitForEndOfFrame{};
  // Until this lookup has found a car, Update returns early and nothing is sent.
  controller = Engine::Get().FindObjectOfType<CarController>();
}

void InputSystem::ListenToGear() {
  // One subscription is enough: a second would run ToggleReversing twice for each movement of the
  // gear. If no scrollbar was found, a later call tries again.
  if (gearSlider) return;
  gearSlider = sceneObject().GetComponentInChildren<Scrollbar>();
  if (Scrollbar* gear = gearSlider.get()) {
    gear->onValueChanged.Add(
        {&sceneObject(), type(), type()->FindOperation("ToggleReversing"), std::nullopt});
  }
}

void InputSystem::SwitchControls(InputType type) {
  // Choosing the type already in use must not let go of what the player is holding.
  if (type == controllType) return;
  controllType = type;
  motorInput = 0.0f;
  steerInput = 0.0f;
  // Lets go of the brake only when there is fuel; an empty tank keeps the car held through the
  // change.
  handBrake = !isnofuel;
  keySteering_ = keyThrottle_ = keyBrake_ = false;
  if (type != InputType::Mobile) return;
  ListenToGear();
  if (Scrollbar* gear = gearSlider.get()) {
    // The gear itself survives the change. Position and gearDirection are set together and without
    // an event, so the control matches the gear and this update does not shift it.
    gearDirection = reversing ? 1 : 0;
    gear->SetValueWithoutNotify(reversing ? 1.0f : 0.0f);
  }
}

// Applies the saved choice at the start without saving it again. A code other than 0, 1 or 3
// leaves the objects and flags as they are.
void InputSystem::ApplyControlType(int32_t type) {
  if (type == 0) {
    Show(sWheel, true);
    Show(arrowKeys, false);
    sWheelControl = true;
  } else if (type == 1) {
    Show(sWheel, false);
    Show(arrowKeys, true);
  } else if (type == 3) {
    Show(sWheel, false);
    Show(arrowKeys, false);
    accelInput = true;
  }
}

void InputSystem::Update() {
  CarController* car = controller.get();
  if (!car) return;
  // The order sets the priority: keys may replace the tilt value, and the on-screen wheel, when
  // chosen, has the last word on steering before Move.
  if (accelInput) ReadTilt();
  if (controllType == InputType::Mobile) ReadKeysBesideTheScreen();
  if (sWheelControl && steeringWheel) steerInput = steeringWheel->GetClampedValue();
  if (controllType == InputType::Keyboard) ReadKeyboard();
  car->Move(motorInput, steerInput, handBrake);
}

void InputSystem::ReadTilt() {
  const float lateral = Input::acceleration().x;
  if (lateral > kTiltDeadZone || lateral < -kTiltDeadZone) steerInput = lateral;
}

void InputSystem::ReadKeyboard() {
  const float vertical = KeyPedals();
  // Only the positive half of the axis drives. The negative half is the brake below, so going
  // backwards needs the reverse gear: an axis of 1 gives -1 while reversing.
  motorInput = vertical > 0.0f ? (reversing ? -1.0f : 1.0f) : 0.0f;
  steerInput = KeySteering();
  // An empty tank holds the car whatever the controls, until the tank lets it go.
  handBrake = Input::GetKey(KeyCode::Space) || vertical < 0.0f || !isnofuel;
  if (Input::GetKeyDown(KeyCode::R)) {
    // The throttle was worked out above with the old gear; Shift corrects its sign, so Move gets
    // the new direction in this same frame.
    Shift(!reversing);
    ShowReverse();
  }
  if (Input::GetKeyDown(KeyCode::C) && camManager) camManager->NextCam();
}

// A desktop player with one mouse cannot hold a pedal and steer at once: the keys (and a
// gamepad's stick) drive beside the on-screen controls, and the wheel and gear follow them.
void InputSystem::ReadKeysBesideTheScreen() {
  const float vertical = KeyPedals();
  const float horizontal = KeySteering();
  const bool wheel = sWheelControl && steeringWheel;
  // The three key flags mark values that the keys took over. Without them, idle keys would write
  // zero every frame and cancel a pedal or button held on the screen.
  if (horizontal != 0.0f) {
    if (wheel) {
      steeringWheel->TurnTo(horizontal);
    } else {
      steerInput = horizontal;
    }
    keySteering_ = true;
  } else if (keySteering_) {
    // With the wheel chosen, Update reads the steering from the wheel itself, so there is nothing
    // to reset here.
    if (!wheel) steerInput = 0.0f;
    keySteering_ = false;
  }
  if (vertical > 0.0f) {
    motorInput = reversing ? -1.0f : 1.0f;
    keyThrottle_ = true;
  } else if (keyThrottle_) {
    motorInput = 0.0f;
    keyThrottle_ = false;
  }
  if (Input::GetKey(KeyCode::Space) || vertical < 0.0f) {
    handBrake = true;
    keyBrake_ = true;
  } else if (keyBrake_) {
    // Letting go of the key returns the brake to what the fuel demands, not simply to off.
    handBrake = !isnofuel;
    keyBrake_ = false;
  }
  if (Input::GetKeyDown(KeyCode::R)) ShiftByKey();
  if (Input::GetKeyDown(KeyCode::C) && camManager) camManager->NextCam();
}

void InputSystem::ShiftByKey() {
  if (Scrollbar* gear = gearSlider.get()) {
    gear->setValue(reversing ? 0.0f : 1.0f);  // up is reverse; the gear's event shifts
    return;
  }
  // With no gear control to move, no event will arrive, so the shift is made directly.
  Shift(!reversing);
  ShowReverse();
}

// The keys act the moment they are pressed and let go: the car's own steering speed turns the
// wheels in and back, so that a short tap still turns them and letting go straightens them as
// fast, and letting go of the throttle key lets the engine brake at once.
float InputSystem::KeySteering() {
  return Input::GetAxisRaw("Horizontal");
}

float InputSystem::KeyPedals() {
  return Input::GetAxisRaw("Vertical");
}

// A throttle held through the gear change drives the new way at once.
void InputSystem::Shift(bool reverse) {
  reversing = reverse;
  // Dropping the old sign first makes the result depend on the new gear alone: 1 becomes -1 on
  // entering reverse, -1 becomes 1 on leaving it, and a released throttle stays 0.
  if (motorInput != 0.0f) motorInput = std::abs(motorInput) * (reversing ? -1.0f : 1.0f);
}

void InputSystem::ShowReverse() {
  if (Image* indicator = reverseImage.get()) {
    indicator->sprite = reversing ? reverseOnSprite : reverseOffSprite;
  }
}

void InputSystem::Throttle() {
  motorInput = reversing ? -1.0f : 1.0f;
}

void InputSystem::ThrottleRelease() {
  // In keyboard play ReadKeyboard owns the value and sets it anew each frame.
  if (controllType == InputType::Mobile) motorInput = 0.0f;
}

void InputSystem::Steer(bool state) {
  steerInput = state ? 1.0f : -1.0f;
}

void InputSystem::SteerRelease() {
  if (controllType == InputType::Mobile) steerInput = 0.0f;
}

void InputSystem::Brake(bool state) {
  // Letting go of the pedal with an empty tank still leaves the brake on, because isnofuel is
  // false then.
  handBrake = state || !isnofuel;
}

void InputSystem::Brakefillfuel(bool state) {
  // Brake and fuel flag change together: true holds the car and marks the tank empty, false frees
  // it and marks it fuelled.
  handBrake = state;
  isnofuel = !state;
}

void InputSystem::HoldForEmptyTank() {
  handBrake = true;
  isnofuel = false;
}

void InputSystem::ReleaseForFuelledTank() {
  Brakefillfuel(false);
}

void InputSystem::ToggleReversing() {
  if (!gearSlider) return;
  // Rounding up makes any position above the bottom count as reverse: 0.05 gives 1, and only 0
  // gives drive.
  const int32_t gear = static_cast<int32_t>(std::ceil(std::clamp(gearSlider->value(), 0.0f, 1.0f)));
  // Dragging the control reports many values; those within the same gear are dropped, so one push
  // shifts once.
  if (gear == gearDirection) return;
  gearDirection = gear;
  Shift(gear == 1 ? true : !reversing);
}

void InputSystem::issWheelControl() {
  keys::ControlType.Set(0);
  Show(sWheel, true);
  Show(arrowKeys, false);
  sWheelControl = true;
}

void InputSystem::isarrowKeys() {
  keys::ControlType.Set(1);
  accelInput = false;
  // Both other sources are switched off, since Update would otherwise overwrite the arrow buttons'
  // steering each frame.
  sWheelControl = false;
  Show(sWheel, false);
  Show(arrowKeys, true);
}

void InputSystem::isaccelInput() {
  keys::ControlType.Set(3);
  Show(sWheel, false);
  Show(arrowKeys, false);
  accelInput = true;
  // Left on, the wheel would replace the tilt value later in the same Update.
  sWheelControl = false;
}
