#pragma once

#include <memory>
#include <tuple>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/Rigidbody.h"

// How the car drives; set in the car's scene. Torques act at each wheel. A car made for parking:
// a slow top speed, a firm stop when the throttle is let go, and quick steering.
struct CarTuning {
  float topSpeed = 20.0f;             // km/h forwards
  float reverseSpeed = 10.0f;         // km/h backwards
  float motorTorque = 600.0f;         // newton metres at each front wheel at full throttle
  float brakeTorque = 900.0f;         // at each wheel, throttle against the motion
  float handBrakeTorque = 700.0f;     // at each wheel
  float idleBrakeTorque = 400.0f;     // at each wheel while coasting: engine braking, so that
                                      // letting go of the throttle stops the car within metres
  float maxSteerAngle = 35.0f;        // degrees, at a standstill
  float highSpeedSteerAngle = 12.0f;  // degrees, at 40 km/h
  float steerSpeed = 120.0f;          // degrees per second the wheels turn toward the input
  WheelSettings wheel;                // suspension and tyres, the same on all four
};

template <>
struct RecordFields<WheelSettings> {
  static constexpr std::tuple list{
      RecordField{"radius", &WheelSettings::radius, "Wheel radius in metres."},
      RecordField{"suspensionRestLength", &WheelSettings::suspensionRestLength,
                  "Spring length at rest, in metres."},
      RecordField{"suspensionTravel", &WheelSettings::suspensionTravel,
                  "Metres the wheel moves up or down from rest."},
      RecordField{"suspensionStiffness", &WheelSettings::suspensionStiffness,
                  "Spring rate per kilogram of the body it carries."},
      RecordField{"suspensionCompression", &WheelSettings::suspensionCompression,
                  "Damping while the spring shortens, per kilogram."},
      RecordField{"suspensionDamping", &WheelSettings::suspensionDamping,
                  "Damping while the spring lengthens, per kilogram."},
      RecordField{"maxSuspensionForce", &WheelSettings::maxSuspensionForce,
                  "Strongest spring force in newtons."},
      RecordField{"friction", &WheelSettings::friction,
                  "Grip: the most tyre force per newton of load."},
      RecordField{"rollInfluence", &WheelSettings::rollInfluence,
                  "How much cornering leans the body (1: fully)."}};
};

template <>
struct RecordFields<CarTuning> {
  static constexpr std::tuple list{
      RecordField{"topSpeed", &CarTuning::topSpeed, "Top speed forwards in km/h."},
      RecordField{"reverseSpeed", &CarTuning::reverseSpeed, "Top speed backwards in km/h."},
      RecordField{"motorTorque", &CarTuning::motorTorque,
                  "Newton metres at each front wheel at full throttle."},
      RecordField{"brakeTorque", &CarTuning::brakeTorque,
                  "Newton metres at each wheel when the throttle works against the motion."},
      RecordField{"handBrakeTorque", &CarTuning::handBrakeTorque,
                  "Newton metres at each wheel with the hand brake."},
      RecordField{
          "idleBrakeTorque", &CarTuning::idleBrakeTorque,
          "Newton metres at each wheel while coasting, so letting go stops the car within metres."},
      RecordField{"maxSteerAngle", &CarTuning::maxSteerAngle,
                  "Degrees the front wheels turn at a standstill."},
      RecordField{"highSpeedSteerAngle", &CarTuning::highSpeedSteerAngle,
                  "Degrees the front wheels turn at 40 km/h."},
      RecordField{"steerSpeed", &CarTuning::steerSpeed,
                  "Degrees per second the wheels turn toward the input."},
      RecordField{"wheel", &CarTuning::wheel,
                  "Suspension and tyres, the same on all four wheels."}};
};

// The car: `Move` takes the driver's inputs, which the fixed step applies to the wheels of the
// rigid body on the same object. The wheel objects give where the wheels sit, and are turned and
// sprung to match them every frame for drawing.
class CarController : public Component {
 public:
  CarTuning tuning;
  std::vector<Ref<SceneObject>> frontWheels;  // steered and driven
  std::vector<Ref<SceneObject>> rearWheels;

  CarController();
  ~CarController() override;

  // motor: -1 reverse … +1 forward, steer: -1 left … +1 right, hand: the hand brake.
  void Move(float motor, float steer, bool hand);
  // km/h along the car's facing; negative while it rolls backwards.
  float speed() const;
  // What the driver asks for now, for the car's lights and aids: the brakes (the hand brake, or
  // the throttle against the motion), reverse (throttle backwards, or rolling backwards), and
  // the degrees the front wheels stand at (positive to the right).
  bool braking() const;
  bool reversing() const;
  float steerAngle() const { return steerAngle_; }

  // Degrees the front wheels can turn at `speedKmh`: less lock at speed.
  float SteerLimit(float speedKmh) const;

  // Makes the wheels again where the wheel objects now sit, with the tuning's wheel settings
  // (after the car was changed into another).
  void Refit();

  void Awake() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  void Steer(float dt, float speedKmh);
  void Drive(float speedKmh);
  float SpeedLimitFactor(float speedKmh) const;
  void MountWheels();

  Ref<Rigidbody> body_;
  std::unique_ptr<RaycastVehicle> vehicle_;
  std::vector<Ref<SceneObject>> wheelObjects_;  // vehicle wheel i, front ones first
  size_t frontCount_ = 0;
  float motor_ = 0.0f;
  float steer_ = 0.0f;
  bool hand_ = false;
  float steerAngle_ = 0.0f;  // degrees the front wheels stand at now
};
