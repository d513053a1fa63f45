#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

// Moves its object as an upright capsule that collides with everything solid and slides along
// what it meets. It is not a collider itself: rays and bodies pass through it.
class CharacterController : public Component {
 public:
  glm::vec3 center{0.0f};  // of the capsule, in the object's own space
  float radius = 0.5f;
  float height = 2.0f;       // caps included
  float slopeLimit = 45.0f;  // degrees: steeper surfaces are walls, not ground
  float skinWidth = 0.02f;   // gap kept to whatever the capsule touches

  // Moves by `motion` (world units), stopping at and sliding along obstacles.
  void Move(const glm::vec3& motion);
  // The last move touched walkable ground.
  bool isGrounded() const { return isGrounded_; }

 private:
  bool isGrounded_ = false;
};
