/*
 * Stores the camera's offset from the character at start, optionally swings it with the pointer,
 * and moves toward character plus offset after each frame's updates. Aiming comes last so that it
 * uses the position just reached.
 */
#include "cameras/PlayerFollow.h"

#include "cameras/CameraMath.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/input/Input.h"

namespace {

const ComponentRegistration<PlayerFollow> registration("PlayerFollow", [](auto& type) {
  type.Field("PlayerTransform", &PlayerFollow::PlayerTransform)
      .Field("SmoothFactor", &PlayerFollow::SmoothFactor)
      .Field("LookAtPlayer", &PlayerFollow::LookAtPlayer)
      .Field("RotateAroundPlayer", &PlayerFollow::RotateAroundPlayer)
      .Field("RotationsSpeed", &PlayerFollow::RotationsSpeed)
      .Field("canDrag", &PlayerFollow::canDrag);
});

}  // namespace

void PlayerFollow::Start() {
  if (PlayerTransform) {
    _cameraOffset = transform().position() - PlayerTransform->transform().position();
  }
}

void PlayerFollow::LateUpdate() {
  if (!PlayerTransform) return;
  if (canDrag) {
    const float degrees = Input::GetAxis("Mouse X") * RotationsSpeed;
    // Turning about world up preserves the offset's length and height; an axis value of 2 at speed
    // 5 swings it by 10 degrees.
    _cameraOffset = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * _cameraOffset;
  }
  const glm::vec3 player = PlayerTransform->transform().position();
  Transform& own = transform();
  own.setPosition(camera_math::SlerpVector(own.position(), player + _cameraOffset, SmoothFactor));
  // Either flag is enough, so the camera aims by default even with `LookAtPlayer` off.
  if (LookAtPlayer || RotateAroundPlayer) {
    own.setRotation(
        camera_math::LookRotation(player - own.position(), glm::vec3(0, 1, 0), own.rotation()));
  }
}
