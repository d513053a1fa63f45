/*
 * Moves the camera in straight steps and then pulls it back onto a sphere of radius orbitDistance
 * around targetPos, which makes the steps an orbit. Keys and wheel change the position, the
 * distance and the aim offset; Panning then renews targetPos, and ReapplyDistance and the final
 * rotation both read it, so they must come after.
 */
#include "cameras/CameraMovement.h"

#include <cmath>

#include "cameras/CameraMath.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/DebugOverlay.h"

namespace {

const ComponentRegistration<CameraMovement> registration(
    "CameraMovement",
    "A keyboard camera circling a target: W/S up and down, A/D around, Q/E sideways, the wheel for "
    "distance.",
    [](auto& type) {
      type.Field("targetObject", &CameraMovement::targetObject,
                 "The object the camera circles and faces.")
          .Field("targetPosOffset", &CameraMovement::targetPosOffset,
                 "Offset of the aim point from the target's position.")
          .Field("orbitSpeed", &CameraMovement::orbitSpeed,
                 "Degrees per second that W/S/A/D turn the camera around the aim point.")
          .Field("orbitDistance", &CameraMovement::orbitDistance,
                 "Distance the camera keeps from the aim point.")
          .Field("zoomSpeed", &CameraMovement::zoomSpeed,
                 "How far one wheel step changes the distance.")
          .Field("panSpeed", &CameraMovement::panSpeed,
                 "Units per second that Q/E slide the camera and aim point sideways.")
          .Field(
              "targetPos", &CameraMovement::targetPos,
              "The aim point in the world; set again every frame from the target and the offset.");
    });

}  // namespace

void CameraMovement::LateUpdate() {
  Orbiting();
  Zooming();
  Panning();
  ReapplyDistance();
  Transform& own = transform();
  // Using the camera's own up, not the world's, lets it pass over the top of the target without
  // flipping.
  own.setRotation(camera_math::LookRotation(targetPos - own.position(), own.up(), own.rotation()));
}

void CameraMovement::OnDrawGizmos() {
  DebugOverlay::DrawLine(transform().position(), targetPos, Color::red());
  DebugOverlay::DrawSphere(targetPos, 1.0f, Color::red());
}

void CameraMovement::Orbiting() {
  if (Input::GetKey(KeyCode::W)) {
    OrbitInDirection({0, 1, 0});
  } else if (Input::GetKey(KeyCode::S)) {
    OrbitInDirection({0, -1, 0});
  }
  if (Input::GetKey(KeyCode::A)) {
    OrbitInDirection({-1, 0, 0});
  } else if (Input::GetKey(KeyCode::D)) {
    OrbitInDirection({1, 0, 0});
  }
}

// The step is a length, orbitSpeed times the frame time, along the camera's axes. From 10 away, a
// sideways step of 1 ends about 10.05 away until ReapplyDistance restores 10.
void CameraMovement::OrbitInDirection(const glm::vec3& direction) {
  Translate(direction * orbitSpeed * Time::deltaTime());
}

void CameraMovement::Zooming() {
  // The absolute value keeps the distance from going negative: 1 minus a wheel change of 1.5 gives
  // 0.5.
  orbitDistance = std::abs(orbitDistance - Input::GetAxis("Mouse ScrollWheel") * zoomSpeed);
}

void CameraMovement::Panning() {
  // Taken after Orbiting has moved the camera, so only the pan enters the offset and orbiting
  // leaves the aim point alone.
  const glm::vec3 before = transform().position();
  const glm::vec3 right = transform().right();
  if (Input::GetKey(KeyCode::Q)) {
    Translate(right * -(panSpeed * Time::deltaTime()));
  } else if (Input::GetKey(KeyCode::E)) {
    Translate(right * (panSpeed * Time::deltaTime()));
  }
  targetPosOffset += transform().position() - before;
  // Without a target the offset counts from the world origin.
  const glm::vec3 target =
      targetObject ? PhysicsWorld::RenderedPositionOf(*targetObject) : glm::vec3(0.0f);
  targetPos = target + targetPosOffset;
}

void CameraMovement::ReapplyDistance() {
  Transform& own = transform();
  const glm::vec3 away = own.position() - targetPos;
  // On the aim point there is no direction: step back along the view.
  const glm::vec3 direction = glm::length(away) > 1e-6f ? glm::normalize(away) : -own.forward();
  // Also carries the camera along when the target moves, since targetPos has moved with it.
  own.setPosition(targetPos + direction * orbitDistance);
}

void CameraMovement::Translate(const glm::vec3& offset) {
  Transform& own = transform();
  own.setPosition(own.position() + own.rotation() * offset);
}
