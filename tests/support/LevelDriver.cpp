#include "support/LevelDriver.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace {

constexpr float kCruise = 3.5f;  // m/s forwards
constexpr float kReverseCruise = 2.2f;
constexpr float kBraking = 1.2f;      // m/s², the planned deceleration
constexpr float kLookAhead = 4.5f;    // m
constexpr float kWheelbase = 2.6f;    // m
constexpr float kStopWithin = 0.06f;  // m short of the centre where it brakes to a halt
constexpr float kSlack = 0.3f;        // m/s over the plan before it brakes
constexpr float kWheelRadius = 100.0f;

float Yaw(const glm::vec3& v) {
  return std::atan2(v.x, v.z);
}

}  // namespace

LevelDriver::Bay LevelDriver::ActiveBay(const Engine& engine) {
  const Transform& bay = engine.FindWithTag("Manager")->parent()->Find("Bay")->transform();
  return {bay.position(), bay.forward()};
}

LevelDriver::LevelDriver(Engine& engine, Bay bay)
    : input_(*engine.Find("Controls")->GetComponent<InputSystem>()),
      car_(*engine.FindObjectOfType<CarController>()),
      bay_(bay) {
  bay_.forward.y = 0.0f;
  bay_.forward = glm::normalize(bay_.forward);
  // Facing the bay's way from in front of it: back in.
  reverse_ = glm::dot(car_.transform().position() - bay_.centre, bay_.forward) > 0.0f;
  if (input_.controllType == InputType::Keyboard) {
    keys_ = &engine.GetOrAddSubsystem<Input>();
    if (reverse_) keys_->Tap(KeyCode::R);
    return;
  }
  wheel_ = engine.Find("Controls/OnScreen/Wheel")->GetComponent<SteeringWheel>();
  if (reverse_) engine.Find("Controls/OnScreen/Gear")->GetComponent<Scrollbar>()->setValue(1.0f);
  wheel_->Press({0.0f, kWheelRadius}, {0.0f, 0.0f});
}

float LevelDriver::Remaining() const {
  const glm::vec3 travel = reverse_ ? -bay_.forward : bay_.forward;
  return glm::dot(bay_.centre - car_.transform().position(), travel);
}

float LevelDriver::Steering() const {
  const glm::vec3 travel = reverse_ ? -bay_.forward : bay_.forward;
  const glm::vec3 facing = car_.transform().forward();
  // Reversing, the rear axle leads: steer it onto the line.
  const glm::vec3 at =
      car_.transform().position() - (reverse_ ? facing * (kWheelbase * 0.5f) : glm::vec3(0.0f));
  const glm::vec3 onLine = bay_.centre - travel * glm::dot(bay_.centre - at, travel);
  const glm::vec3 aim = onLine + travel * kLookAhead;
  const glm::vec3 heading = reverse_ ? -facing : facing;
  const float alpha = std::remainder(Yaw(aim - at) - Yaw(heading), 2.0f * glm::pi<float>());
  const float wheel = std::atan(2.0f * kWheelbase * std::sin(alpha) / kLookAhead);
  const float steer = glm::degrees(wheel) / car_.tuning.maxSteerAngle;
  return std::clamp(reverse_ ? -steer : steer, -1.0f, 1.0f);
}

void LevelDriver::Drive() {
  const float ahead = Remaining();
  const float speed = std::abs(car_.speed()) / 3.6f;
  const float cruise = reverse_ ? kReverseCruise : kCruise;
  const float wanted =
      std::min(cruise, std::sqrt(2.0f * kBraking * std::max(ahead - kStopWithin, 0.0f)));
  const bool stop = ahead <= kStopWithin || speed > wanted + kSlack;
  if (keys_) {
    KeyPedals(!stop && speed < wanted, stop);
    SteerWithKeys(Steering());
  } else {
    Pedals(!stop && speed < wanted, stop);
    TurnWheelTo(Steering());
  }
}

// Drags the finger around the wheel's centre until the wheel stands at the wanted value.
void LevelDriver::TurnWheelTo(float clamped) {
  const float wanted = clamped * wheel_->maximumSteeringAngle;
  const float turn = std::clamp(wanted - wheel_->angle(), -90.0f, 90.0f);
  pointerDegrees_ -= turn;  // clockwise turns right
  const float radians = glm::radians(pointerDegrees_);
  wheel_->DragTo({kWheelRadius * std::cos(radians), kWheelRadius * std::sin(radians)});
}

void LevelDriver::HoldKey(KeyCode key, bool held) {
  bool& now = held_[static_cast<size_t>(key)];
  if (now == held) return;
  if (held) {
    keys_->KeyDown(key);
  } else {
    keys_->KeyUp(key);
  }
  now = held;
}

// An arrow key held turns the front wheels toward full lock; they ease back when both are up.
void LevelDriver::SteerWithKeys(float clamped) {
  constexpr float kDeadBand = 0.04f;
  const float now = car_.steerAngle() / std::max(car_.tuning.maxSteerAngle, 1.0f);
  HoldKey(KeyCode::RightArrow, clamped > now + kDeadBand);
  HoldKey(KeyCode::LeftArrow, clamped < now - kDeadBand);
}

void LevelDriver::KeyPedals(bool go, bool brake) {
  HoldKey(KeyCode::UpArrow, go);
  HoldKey(KeyCode::Space, brake);
}

void LevelDriver::Pedals(bool go, bool brake) {
  if (go != throttle_) {
    if (go) {
      input_.Throttle();
    } else {
      input_.ThrottleRelease();
    }
    throttle_ = go;
  }
  if (brake != brake_) {
    input_.Brake(brake);
    brake_ = brake;
  }
}
