/*
 * Turns input into a camera-relative direction, rotates the character toward it and moves it by a
 * velocity kept in _moveDir. That velocity is set anew only on the ground; in the air it carries
 * over and gravity alone changes it.
 */
#include "cameras/PlayerController.h"

#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace {

const ComponentRegistration<PlayerController> registration(
    "PlayerController",
    "Walks a character relative to where the main camera looks, turning toward the input and "
    "falling with gravity.",
    [](auto& type) {
      type.Field("Speed", &PlayerController::Speed, "Walking speed in units per second.")
          .Field("RotationSpeed", &PlayerController::RotationSpeed,
                 "Degrees per second the character turns toward where it walks.");
    });

}  // namespace

void PlayerController::Start() {
  _animator = sceneObject().GetComponent<Animator>();
  _characterController = sceneObject().GetComponent<CharacterController>();
}

void PlayerController::Update() {
  const float dt = Time::deltaTime();
  const glm::vec3 move = CameraRelativeInput();
  TurnToward(move);
  CharacterController* controller = _characterController.get();
  if (controller && controller->isGrounded()) {
    const float amount = glm::length(move);
    if (Animator* animator = _animator.get()) animator->SetBool("run", amount > 0.0f);
    // Walks where the character faces, not where the input points, so it curves while turning.
    // Replacing the whole vector also clears the fall speed built up in the air.
    _moveDir = transform().forward() * amount * Speed;
  }
  _moveDir.y -= Gravity * dt;
  if (controller) controller->Move(_moveDir * dt);
}

glm::vec3 PlayerController::CameraRelativeInput() {
  const float h = Input::GetAxis("Horizontal");
  const float v = Input::GetAxis("Vertical");
  const Camera* camera = Camera::main();
  if (!camera) return glm::vec3(0.0f);
  glm::vec3 forward = camera->transform().forward();
  forward.y = 0.0f;
  // Flattening shortens the vector when the camera looks down, so it is stretched back to full
  // length; looking straight down leaves zero, which can't be normalised.
  if (glm::length(forward) > 0.0f) forward = glm::normalize(forward);
  glm::vec3 move = v * forward + h * camera->transform().right();
  // Caps diagonals, 1.41 down to 1, but keeps a half-pushed stick slower.
  if (glm::length(move) > 1.0f) move = glm::normalize(move);
  return move;
}

void PlayerController::TurnToward(const glm::vec3& move) {
  const glm::vec3 local = glm::inverse(transform().rotation()) * move;
  // The angle is in radians and scales the turn, which slows as the character lines up: 1.57 to
  // the side at RotationSpeed 100 and 0.02 seconds turns about 3.1 degrees. No input gives 0 and
  // no turn.
  const float turn = std::atan2(local.x, local.z);
  const float degrees = turn * RotationSpeed * Time::deltaTime();
  Transform& own = transform();
  own.setLocalRotation(own.localRotation() *
                       glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
}
