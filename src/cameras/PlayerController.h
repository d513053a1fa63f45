#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Animator.h"

// Walks a character relative to where the main camera looks: it turns toward the input
// direction (faster the farther off it is), walks along its own forward, plays "run" while it
// moves on the ground, and falls with gravity, keeping its momentum in the air.
class PlayerController : public Component {
 public:
  Ref<Animator> _animator;
  Ref<CharacterController> _characterController;
  float Speed = 5.0f;
  float RotationSpeed = 240.0f;
  float Gravity = 20.0f;
  glm::vec3 _moveDir{0.0f};

  void Start() override;
  void Update() override;

 private:
  // The input as a world direction on the ground, at most 1 long.
  static glm::vec3 CameraRelativeInput();
  void TurnToward(const glm::vec3& move);
};
