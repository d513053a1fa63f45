#pragma once

#include <array>
#include <cstdint>

#include "manager/TankBrake.h"
#include "platform/car/CameraSwitcher.h"
#include "platform/car/CarController.h"
#include "platform/car/SteeringWheel.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"

// Keys and named axes, or the on-screen controls.
enum class InputType : int32_t { Keyboard = 0, Mobile = 1 };

template <>
struct EnumNames<InputType> {
  static constexpr std::array names{"Keyboard", "Mobile"};
};

// Turns the player's input into motor, steering and hand brake for the car, every frame: from
// the steering source saved under "ControlType" (wheel, arrow buttons, tilt) and the on-screen
// throttle, brake and gear controls, or from the keyboard. It also keeps the reverse gear,
// switches cameras on a key and holds the car once the fuel tank is empty.
class InputSystem : public TankBrake {
  // Fields in their declared order; the public ones are set in the scene.
 public:
  InputType controllType = InputType::Keyboard;

 private:
  Ref<CarController> controller;

 public:
  bool autoSwitch = false;

 private:
  float motorInput = 0.0f;
  float steerInput = 0.0f;
  bool handBrake = false;
  bool isnofuel = true;  // true while the tank has fuel
  bool reversing = false;

 public:
  Ref<Image> reverseImage;
  SpriteRef reverseOffSprite;
  SpriteRef reverseOnSprite;
  Ref<SteeringWheel> steeringWheel;

 private:
  bool sWheelControl = false;

 public:
  Ref<SceneObject> sWheel;
  Ref<SceneObject> arrowKeys;

 private:
  bool accelInput = false;

 public:
  int32_t gearDirection = 0;
  Ref<Scrollbar> gearSlider;  // found at start

 private:
  Ref<CameraSwitcher> camManager;

 public:
  void Start() override;
  void Update() override;

  void Throttle();
  void ThrottleRelease();
  void Steer(bool state);
  void SteerRelease();
  void Brake(bool state);
  void Brakefillfuel(bool state);
  void ToggleReversing();
  void issWheelControl();
  void isarrowKeys();
  void isaccelInput();

  // The control scheme changed while the level runs: what the old controls held is let go, and
  // the gear control is listened to and shows the gear in use once it is on the screen.
  void SwitchControls(InputType type);

  void HoldForEmptyTank() override;
  void ReleaseForFuelledTank() override;

  // For the pause menu, the HUD and the tests.
  bool handBrakeOn() const { return handBrake; }
  bool hasFuel() const { return isnofuel; }
  bool isReversing() const { return reversing; }
  float motor() const { return motorInput; }
  float steering() const { return steerInput; }

 private:
  Routine StartRoutineSteps();
  void ListenToGear();
  void ApplyControlType(int32_t type);
  void ReadTilt();
  void ReadKeyboard();
  void ReadKeysBesideTheScreen();
  void ShiftByKey();
  void Shift(bool reverse);
  static float KeySteering();
  static float KeyPedals();
  void ShowReverse();

  // What the keys hold beside the on-screen controls, so that letting go gives them back.
  bool keySteering_ = false;
  bool keyThrottle_ = false;
  bool keyBrake_ = false;
};
