/*
 * Moves the camera toward a point behind and above its target and turns it to look there. Start
 * finds the target by tag and snaps into place; LateUpdate then covers a share of the remaining
 * way each frame through the same Place.
 */
#include "platform/render/ChaseCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/physics/PhysicsWorld.h"

void ChaseCamera::Start() {
  if (Engine* world = sceneObject().world()) target_ = world->FindWithTag(targetTag);
  Place(1.0f);
}

void ChaseCamera::LateUpdate() {
  // Damping 4 at a 0.016 s frame closes 6.4% of the gap; the cap at 1 prevents overshoot on long
  // frames.
  Place(std::min(1.0f, damping * Time::deltaTime()));
}

void ChaseCamera::Place(float blend) {
  if (!target_) return;
  // The car as it is drawn, so that camera and car move together between physics steps.
  const glm::vec3 targetPosition = PhysicsWorld::RenderedPositionOf(*target_);
  // Despite its name this is the target's forward direction, hence the subtraction below. Height
  // is dropped so that a pitching target does not lift or sink the camera; one pointing straight
  // up or down falls back to +z.
  glm::vec3 back = PhysicsWorld::RenderedRotationOf(*target_) * glm::vec3(0, 0, 1);
  back.y = 0.0f;
  back = glm::length(back) > 1e-4f ? glm::normalize(back) : glm::vec3(0, 0, 1);
  const glm::vec3 wanted = targetPosition - back * distance + glm::vec3(0, height, 0);
  Transform& own = transform();
  const glm::vec3 at = own.position() + (wanted - own.position()) * blend;
  own.setPosition(at);
  const glm::vec3 look = targetPosition + glm::vec3(0, lookHeight, 0) - at;
  // Too close to the look point there is no direction to normalize, so the old rotation stays.
  if (glm::length(look) < 1e-4f) return;
  const glm::vec3 d = glm::normalize(look);
  const float yaw = glm::degrees(std::atan2(d.x, d.z));
  // Looking down is positive pitch: d.y of -0.5 gives 30 degrees.
  const float pitch = glm::degrees(-std::asin(std::clamp(d.y, -1.0f, 1.0f)));
  own.setRotation(Transform::FromEuler({pitch, yaw, 0.0f}));
}

namespace {

const ComponentRegistration<ChaseCamera> registration("ChaseCamera", [](auto& type) {
  type.Field("targetTag", &ChaseCamera::targetTag)
      .Field("distance", &ChaseCamera::distance)
      .Field("height", &ChaseCamera::height)
      .Field("lookHeight", &ChaseCamera::lookHeight)
      .Field("damping", &ChaseCamera::damping);
});

}  // namespace
