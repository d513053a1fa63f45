/*
 * Start stores the world-space offset from the character to the camera, which later frames build
 * on. LateUpdate then works in a fixed order: it swings that offset by the pointer, moves the
 * camera toward character plus offset, and turns it last. Without a character neither method does
 * anything.
 */
#include "cameras/PlayerFollow.h"

#include "cameras/CameraMath.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/input/Input.h"

namespace {

const ComponentRegistration<PlayerFollow> registration(
    "PlayerFollow",
    "A camera that keeps its starting offset to the character, smoothly; with canDrag a sideways "
    "drag swings it around.",
    [](auto& type) {
      type.Field("PlayerTransform", &PlayerFollow::PlayerTransform, "The character to follow.")
          .Field("SmoothFactor", &PlayerFollow::SmoothFactor,
                 "Share of the remaining gap the camera closes each frame (1 follows at once).")
          .Field("LookAtPlayer", &PlayerFollow::LookAtPlayer,
                 "Keeps the camera turned toward the character.")
          .Field("RotateAroundPlayer", &PlayerFollow::RotateAroundPlayer,
                 "Keeps the camera turned toward the character (as LookAtPlayer does).")
          .Field("RotationsSpeed", &PlayerFollow::RotationsSpeed,
                 "Degrees a sideways pointer movement swings the camera, while canDrag is on.")
          .Field("canDrag", &PlayerFollow::canDrag,
                 "Lets the sideways pointer movement swing the camera around the character.");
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
    // Turning about the world's vertical keeps the offset's length and height; with RotationsSpeed
    // at 5, an axis value of 2 swings it 10 degrees.
    _cameraOffset = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * _cameraOffset;
  }
  const glm::vec3 player = PlayerTransform->transform().position();
  Transform& own = transform();
  own.setPosition(camera_math::SlerpVector(own.position(), player + _cameraOffset, SmoothFactor));
  if (LookAtPlayer || RotateAroundPlayer) {
    // The direction starts from the position set just above; turning before the move would aim
    // from last frame's place.
    own.setRotation(
        camera_math::LookRotation(player - own.position(), glm::vec3(0, 1, 0), own.rotation()));
  }
}
