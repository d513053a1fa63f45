#pragma once

#include <cmath>
#include <glm/glm.hpp>

#include "platform/engine/Transform.h"

// Where a car stands on the ground and which way it faces: `yaw` is in radians from the world's
// +z axis toward +x, so that steering right (positive steer) turns it up.
struct CarPose {
  float x = 0.0f;
  float z = 0.0f;
  float yaw = 0.0f;

  glm::vec2 at() const { return {x, z}; }
  glm::vec2 forward() const { return {std::sin(yaw), std::cos(yaw)}; }
  // `distance` metres along its facing (negative: behind it).
  CarPose Ahead(float distance) const {
    return {x + distance * std::sin(yaw), z + distance * std::cos(yaw), yaw};
  }

  static CarPose Of(const Transform& transform) {
    const glm::vec3 p = transform.position();
    const glm::vec3 f = transform.forward();
    return {p.x, p.z, std::atan2(f.x, f.z)};
  }
};

// std::fmod(angle, turn) for a turn > 0, to the bit, without the library's long division when
// the angle is less than two turns up or one down, as a planner's angles nearly always are.
// Within those the remainder is the angle itself or one turn less, which is exact (Sterbenz).
inline float TurnRemainder(float angle, float turn) {
  if (angle > -turn && angle < turn) return angle;
  if (angle >= turn && angle < 2.0f * turn) return angle - turn;
  return std::fmod(angle, turn);
}

// The difference of two angles in radians, in [-pi, pi).
inline float AngleBetween(float to, float from) {
  constexpr float kTurn = 6.28318530718f;
  float d = TurnRemainder(to - from + kTurn * 0.5f, kTurn);
  if (d < 0.0f) d += kTurn;
  return d - kTurn * 0.5f;
}
