#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

// The on-screen steering wheel's model: the player turns it by dragging around its centre, and it
// springs back to the centre when let go. The UI draws it and feeds it the pointer; positions are
// on the screen with y growing upwards, so turning clockwise steers right.
class SteeringWheel : public Component {
 public:
  float maximumSteeringAngle = 200.0f;  // degrees either way
  float wheelReleasedSpeed = 300.0f;    // degrees per second back toward the centre

  // The wheel's angle over its maximum: -1 full left … +1 full right.
  float GetClampedValue() const;
  float angle() const { return angle_; }

  void Press(const glm::vec2& pointer, const glm::vec2& centre);
  void DragTo(const glm::vec2& pointer);
  void Release();
  // Turns the wheel to `clampedValue` (-1 … +1) for input that is not a finger on it (keys, a
  // stick); a finger holding the wheel keeps it.
  void TurnTo(float clampedValue);

  void Update() override;

 private:
  bool held_ = false;
  glm::vec2 centre_{0.0f};
  float pointerAngle_ = 0.0f;  // degrees, of the pointer about the centre at the last drag
  float angle_ = 0.0f;         // degrees, clockwise
};
