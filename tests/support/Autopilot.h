#pragma once

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/car/CarController.h"

// Where the car should stand once parked: the position of the car's own origin and the way it
// faces.
struct BayPose {
  glm::vec3 position{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
};

// Drives a car into a bay through the same `Move` calls the player's controls make, once per
// frame: it follows the bay's centre line (pure pursuit), slows down so as to stop on the bay's
// centre, and holds the car there with the hand brake. Forward approaches only, from a start
// roughly behind the bay and facing it.
class Autopilot {
 public:
  struct Settings {
    float cruiseSpeed = 4.0f;  // m/s
    float braking = 1.5f;      // m/s², the planned deceleration
    float lookAhead = 4.0f;    // m along the centre line that it steers for
    float wheelbase = 2.6f;    // m
    float stopWithin = 0.05f;  // m short of the bay's centre where it brakes to a halt
  };

  Autopilot(CarController& car, BayPose bay) : Autopilot(car, bay, Settings{}) {}
  Autopilot(CarController& car, BayPose bay, Settings settings)
      : car_(car), bay_(bay), settings_(settings) {
    bay_.forward.y = 0.0f;
    bay_.forward = glm::normalize(bay_.forward);
  }

  // One frame of driving.
  void Drive() {
    const float ahead = remaining();
    const float speed = car_.speed() / 3.6f;
    const float wanted = std::min(
        settings_.cruiseSpeed,
        std::sqrt(2.0f * settings_.braking * std::max(ahead - settings_.stopWithin, 0.0f)));
    const bool stop = ahead <= settings_.stopWithin || speed > wanted + kSpeedSlack;
    const float motor =
        stop || speed >= wanted ? 0.0f : std::clamp(wanted - speed, kMinThrottle, 1.0f);
    car_.Move(motor, SteerInput(), stop);
  }

  // Standing still on the bay's centre.
  bool parked() const {
    return remaining() <= settings_.stopWithin && std::abs(car_.speed()) < kStillKmh;
  }

  // Metres left along the bay's centre line to the stop.
  float remaining() const {
    return glm::dot(bay_.position - car_.transform().position(), bay_.forward);
  }

 private:
  static constexpr float kSpeedSlack = 0.3f;    // m/s over the plan before it brakes
  static constexpr float kMinThrottle = 0.15f;  // enough to get the car rolling
  static constexpr float kStillKmh = 0.2f;

  static float Yaw(const glm::vec3& v) { return std::atan2(v.x, v.z); }

  float SteerInput() const {
    const glm::vec3 at = car_.transform().position();
    const glm::vec3 onLine = bay_.position - bay_.forward * remaining();
    const glm::vec3 aim = onLine + bay_.forward * settings_.lookAhead;
    float alpha = Yaw(aim - at) - Yaw(car_.transform().forward());
    alpha = std::remainder(alpha, 2.0f * glm::pi<float>());
    const float wheel =
        std::atan(2.0f * settings_.wheelbase * std::sin(alpha) / settings_.lookAhead);
    return std::clamp(glm::degrees(wheel) / car_.tuning.maxSteerAngle, -1.0f, 1.0f);
  }

  CarController& car_;
  BayPose bay_;
  Settings settings_;
};
