/*
 * Turns the driver's inputs into steering and wheel forces on a raycast vehicle built over the
 * object's rigid body. Move only stores the inputs; the fixed step works out steering, engine and
 * brake from them and the current speed, then advances the vehicle, and LateUpdate copies the
 * wheel poses to the wheel objects. The vehicle and `wheelObjects_` share one wheel index, front
 * wheels first, so an index below `frontCount_` means steered and driven.
 */
#include "platform/car/CarController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"

namespace {

const ComponentRegistration<CarController> registration(
    "CarController",
    "The car: takes the driver's throttle, steering and hand brake and drives the wheels of the "
    "rigid body on its object.",
    [](auto& type) {
      type.Field(
              "tuning", &CarController::tuning,
              "How the car drives: speeds, torques, steering and its wheels' suspension and tyres.")
          .Field("frontWheels", &CarController::frontWheels,
                 "The front wheel objects: steered and driven.")
          .Field("rearWheels", &CarController::rearWheels, "The rear wheel objects.");
    });

// Below this speed (km/h) throttle against the motion already drives the other way.
constexpr float kTurnaroundSpeed = 2.0f;
// The engine fades out over the last tenth of the speed limit.
constexpr float kLimitFade = 0.1f;
constexpr float kMetresPerSecondToKmh = 3.6f;
// The speed at which the lock has narrowed to the tuning's high-speed angle: a property of the
// steering, whatever the engine's top speed.
constexpr float kNarrowLockSpeed = 40.0f;

// Clamping alone would let a NaN through to the forces; infinities also become 0 here, not the
// nearest limit.
float Sanitised(float input, float low, float high) {
  return std::isfinite(input) ? std::clamp(input, low, high) : 0.0f;
}

}  // namespace

CarController::CarController() = default;
CarController::~CarController() = default;

void CarController::Move(float motor, float steer, bool hand) {
  motor_ = Sanitised(motor, -1.0f, 1.0f);
  steer_ = Sanitised(steer, -1.0f, 1.0f);
  hand_ = hand;
}

float CarController::speed() const {
  if (!body_) return 0.0f;
  // Only motion along the facing counts, so a pure sideways slide reads 0; 10 m/s straight ahead
  // reads 36.
  return glm::dot(body_->velocity(), transform().forward()) * kMetresPerSecondToKmh;
}

void CarController::Awake() {
  body_ = sceneObject().GetComponent<Rigidbody>();
  MountWheels();
}

void CarController::Refit() {
  // The new wheels start straight and turn towards the input again from the next fixed step.
  steerAngle_ = 0.0f;
  MountWheels();
}

void CarController::MountWheels() {
  if (!body_) return;
  vehicle_ = std::make_unique<RaycastVehicle>(*body_);
  wheelObjects_.clear();
  for (const auto* list : {&frontWheels, &rearWheels}) {
    for (const Ref<SceneObject>& wheel : *list) {
      // An empty entry is left out of both the vehicle and the object list, which keeps their
      // indices equal.
      if (!wheel) continue;
      const glm::vec3 centre = transform().InverseTransformPoint(wheel->transform().position());
      vehicle_->AddWheel(centre, list == &frontWheels, tuning.wheel);
      wheelObjects_.push_back(wheel);
    }
    // Counted between the two lists and after skipping empty entries, so it can be less than the
    // size of `frontWheels`.
    if (list == &frontWheels) frontCount_ = wheelObjects_.size();
  }
}

void CarController::FixedUpdate() {
  if (!vehicle_ || !body_ || body_->isKinematic) return;
  const float dt = Time::deltaTime();
  const float kmh = speed();
  Steer(dt, kmh);
  Drive(kmh);
  // Comes last so that the step runs on the steering and forces just set.
  vehicle_->Update(dt);
}

bool CarController::braking() const {
  // The product is negative when throttle and motion disagree. It also scales the threshold: full
  // throttle brakes above 2 km/h of opposite motion, half throttle above 4. Drive uses the same
  // test.
  return hand_ || (motor_ != 0.0f && speed() * motor_ < -kTurnaroundSpeed);
}

bool CarController::reversing() const {
  const float kmh = speed();
  return (motor_ < 0.0f && kmh < kTurnaroundSpeed) || kmh < -kTurnaroundSpeed;
}

float CarController::SteerLimit(float speedKmh) const {
  // Full lock for parking, a steady hand on the straight.
  const float fast = std::clamp(std::abs(speedKmh) / kNarrowLockSpeed, 0.0f, 1.0f);
  // With the default tuning, 20 km/h is halfway: 35 - 23 * 0.5 = 23.5 degrees.
  return tuning.maxSteerAngle + (tuning.highSpeedSteerAngle - tuning.maxSteerAngle) * fast;
}

void CarController::Steer(float dt, float speedKmh) {
  const float target = steer_ * SteerLimit(speedKmh);
  const float step = tuning.steerSpeed * dt;
  // Moves by at most one step: 120 degrees per second over 0.02 s is 2.4 degrees. `steerSpeed`
  // must not be negative, as clamp needs its low bound no higher than its high one.
  steerAngle_ += std::clamp(target - steerAngle_, -step, step);
  for (size_t i = 0; i < frontCount_; ++i) {
    vehicle_->SetSteering(i, glm::radians(steerAngle_));
  }
}

void CarController::Drive(float speedKmh) {
  float engine = 0.0f;
  float brake = 0.0f;
  // The order sets the priority: the hand brake overrides any throttle. Each case sets either
  // engine or brake, so the two never work against each other.
  if (hand_) {
    brake = tuning.handBrakeTorque;
  } else if (motor_ == 0.0f) {
    brake = tuning.idleBrakeTorque;
  } else if (speedKmh * motor_ < -kTurnaroundSpeed) {
    brake = tuning.brakeTorque * std::abs(motor_);
  } else {
    engine = motor_ * tuning.motorTorque * SpeedLimitFactor(speedKmh);
  }
  // Torque divided by radius is the force at the tyre's edge; the floor avoids a division by zero.
  const float radius = std::max(tuning.wheel.radius, 0.01f);
  for (size_t i = 0; i < vehicle_->wheelCount(); ++i) {
    const bool driven = i < frontCount_;
    vehicle_->SetEngineForce(i, driven ? engine / radius : 0.0f);
    vehicle_->SetBrakeForce(i, brake / radius);
  }
}

float CarController::SpeedLimitFactor(float speedKmh) const {
  const float limit = std::max(motor_ > 0.0f ? tuning.topSpeed : tuning.reverseSpeed, 1.0f);
  // For a limit of 20 km/h the fade runs from 18 to 20, so 19 gives 1 / 2 = 0.5. The floor of 1
  // above keeps the divisor from being zero.
  return std::clamp((limit - std::abs(speedKmh)) / (kLimitFade * limit), 0.0f, 1.0f);
}

void CarController::LateUpdate() {
  if (!vehicle_) return;
  const glm::quat car = transform().rotation();
  for (size_t i = 0; i < wheelObjects_.size(); ++i) {
    if (!wheelObjects_[i]) continue;
    const WheelState state = vehicle_->wheel(i);
    const float steering = i < frontCount_ ? glm::radians(steerAngle_) : 0.0f;
    Transform& wheel = wheelObjects_[i]->transform();
    wheel.setPosition(state.position);
    // Applied from right to left: spin about the axle, then steering about the upright axis, then
    // the car's rotation. With the first two swapped, the axle would not turn with the steering.
    wheel.setRotation(car * glm::angleAxis(steering, glm::vec3(0, 1, 0)) *
                      glm::angleAxis(state.spin, glm::vec3(1, 0, 0)));
  }
}
