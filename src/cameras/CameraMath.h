#pragma once

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Small maths the cameras share.
namespace camera_math {

// A critically damped spring toward `target` that arrives in about `smoothTime` seconds without
// overshooting; `velocity` carries its rate of change from one call to the next.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    velocity = dt > 0.0f ? (output - target) / dt : 0.0f;
  }
  return output;
}

inline glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                            float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const glm::vec3 change = current - target;
  const glm::vec3 temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  glm::vec3 output = target + (change + temp) * decay;
  // Past the goal: stop on it.
  if (glm::dot(target - current, output - target) > 0.0f) {
    output = target;
    velocity = glm::vec3(0.0f);
  }
  return output;
}

// The rotation that points an object's forward (+z) along `forward` with its up toward `up`;
// `fallback` when there is no direction to look in.
inline glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up,
                              const glm::quat& fallback) {
  if (glm::length(forward) < 1e-6f) return fallback;
  const glm::vec3 f = glm::normalize(forward);
  glm::vec3 right = glm::cross(up, f);
  if (glm::length(right) < 1e-6f) right = glm::cross(glm::vec3(0, 0, 1), f);
  if (glm::length(right) < 1e-6f) right = glm::cross(glm::vec3(1, 0, 0), f);
  right = glm::normalize(right);
  return glm::normalize(glm::quat_cast(glm::mat3(right, glm::cross(f, right), f)));
}

// Interpolates direction and length together, as from one point to another about the origin.
inline glm::vec3 SlerpVector(const glm::vec3& from, const glm::vec3& to, float t) {
  const float fromLength = glm::length(from), toLength = glm::length(to);
  if (fromLength < 1e-6f || toLength < 1e-6f) return glm::mix(from, to, t);
  const glm::vec3 a = from / fromLength, b = to / toLength;
  const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
  const float length = fromLength + (toLength - fromLength) * t;
  if (angle < 1e-4f) return glm::normalize(glm::mix(a, b, t)) * length;
  glm::vec3 axis = glm::cross(a, b);
  if (glm::length(axis) < 1e-6f) {  // opposite: turn about any axis across them
    axis = glm::cross(a, glm::vec3(0, 1, 0));
    if (glm::length(axis) < 1e-6f) axis = glm::cross(a, glm::vec3(1, 0, 0));
  }
  return glm::angleAxis(angle * t, glm::normalize(axis)) * a * length;
}

}  // namespace camera_math
