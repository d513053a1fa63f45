/*
 * Turns pointer movement around a centre into a wheel angle, positive clockwise and held within
 * the maximum. Press records where the pointer starts, each DragTo adds the turn since the last
 * one, and Release lets Update run the angle back to zero. While the wheel is held, both TurnTo
 * and Update leave the angle alone.
 */
#include "platform/car/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Time.h"

namespace {

const ComponentRegistration<SteeringWheel> registration(
    "SteeringWheel",
    "The on-screen steering wheel's model: turned by dragging around its centre, it springs back "
    "when let go.",
    [](auto& type) {
      type.Field("maximumSteeringAngle", &SteeringWheel::maximumSteeringAngle,
                 "Degrees the wheel turns either way.")
          .Field("wheelReleasedSpeed", &SteeringWheel::wheelReleasedSpeed,
                 "Degrees per second the wheel springs back toward the centre.");
    });

// Right on the centre the pointer has no angle to speak of.
constexpr float kDeadRadius = 1e-3f;

float DegreesAround(const glm::vec2& pointer, const glm::vec2& centre) {
  const glm::vec2 d = pointer - centre;
  return glm::degrees(std::atan2(d.y, d.x));
}

// The shorter way round from one angle to the other, in (-180, 180].
float Turn(float from, float to) {
  // From 170 to -170 the remainder is -340, which the last correction makes 20: the short way
  // across the half turn.
  float delta = std::fmod(to - from, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta <= -180.0f) delta += 360.0f;
  return delta;
}

}  // namespace

float SteeringWheel::GetClampedValue() const {
  // Written as a negation so that a NaN maximum is caught along with zero and negative ones before
  // the division.
  if (!(maximumSteeringAngle > 0.0f)) return 0.0f;
  return std::clamp(angle_ / maximumSteeringAngle, -1.0f, 1.0f);
}

void SteeringWheel::Press(const glm::vec2& pointer, const glm::vec2& centre) {
  held_ = true;
  centre_ = centre;
  // Only the reference angle is taken here, so the wheel does not jump to the pointer when
  // pressed.
  pointerAngle_ = DegreesAround(pointer, centre);
}

void SteeringWheel::DragTo(const glm::vec2& pointer) {
  if (!held_ || glm::length(pointer - centre_) < kDeadRadius) return;
  const float now = DegreesAround(pointer, centre_);
  // Counter-clockwise on the screen turns the wheel left.
  const float limit = std::max(maximumSteeringAngle, 0.0f);
  // Pointer angles grow counter-clockwise, hence the minus: from 90 to 60 degrees adds 30. Turn
  // past the limit is dropped, not stored, so dragging back moves the wheel at once.
  angle_ = std::clamp(angle_ - Turn(pointerAngle_, now), -limit, limit);
  pointerAngle_ = now;
}

void SteeringWheel::Release() {
  held_ = false;
}

void SteeringWheel::TurnTo(float clampedValue) {
  if (held_) return;
  angle_ = std::clamp(clampedValue, -1.0f, 1.0f) * std::max(maximumSteeringAngle, 0.0f);
}

void SteeringWheel::Update() {
  if (held_ || angle_ == 0.0f) return;
  const float step = std::max(wheelReleasedSpeed, 0.0f) * Time::deltaTime();
  // Stops at zero without crossing it: with a step of 6 degrees, an angle of 4 becomes 0, not -2.
  angle_ = angle_ > 0.0f ? std::max(0.0f, angle_ - step) : std::min(0.0f, angle_ + step);
}
