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

float Yaw(const glm::vec3& v) {
  return std::atan2(v.x, v.z);
}

}  // namespace

LevelDriver::Bay LevelDriver::ActiveBay(const Engine& engine) {
  const Transform& bay = engine.FindWithTag("Manager")->parent()->Find("Bay")->transform();
  return {bay.position(), bay.forward()};
}

LevelDriver::LevelDriver(Engine& engine, Bay bay)
    : car_(*engine.FindObjectOfType<CarController>()), bay_(bay), hands_(engine) {
  bay_.forward.y = 0.0f;
  bay_.forward = glm::normalize(bay_.forward);
  // Facing the bay's way from in front of it: back in.
  reverse_ = glm::dot(car_.transform().position() - bay_.centre, bay_.forward) > 0.0f;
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
  hands_.Apply(
      {.go = !stop && speed < wanted, .brake = stop, .backwards = reverse_, .steer = Steering()});
}
