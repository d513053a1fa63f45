// Drawn poses of the physics world: the blend between a body's last two fixed steps.

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace {

// Rotation acts first, then translation, with no scale, so a correction made of two such poses is
// a rigid motion.
glm::mat4 Pose(const glm::vec3& position, const glm::quat& rotation) {
  return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
}

// The nearest dynamic body at or above the object: the one whose steps move it.
const Rigidbody* CarryingBody(const SceneObject& object) {
  // The walk begins at the object itself and ends at the first Rigidbody it meets. If that one is
  // disabled or kinematic the answer is null; a body higher up is not tried.
  for (const SceneObject* at = &object; at; at = at->parent()) {
    if (const Rigidbody* body = at->GetComponent<Rigidbody>()) {
      return body->isActiveAndEnabled() && !body->isKinematic ? body : nullptr;
    }
  }
  return nullptr;
}

// How far scaled time has run into the fixed step after the last one, 0 to 1.
float StepFraction(const Clock& clock) {
  // With a step of 0.02, time 1.03 and fixedTime 1.02 give 0.5. The clamp keeps the blend between
  // the two known poses instead of running past them.
  const double fraction = (clock.time - clock.fixedTime) / clock.fixedDeltaTime;
  return static_cast<float>(std::clamp(fraction, 0.0, 1.0));
}

}  // namespace

// `record_` is private and Rigidbody befriends Impl, so PhysicsWorld's own methods read it through
// here.
const BodyRecord* PhysicsWorld::Impl::BodyRecordOf(const Rigidbody& rigidbody) {
  return rigidbody.record_;
}

// A world-space matrix to multiply on the left of a stepped pose. Identity means "draw it where it
// stands".
glm::mat4 PhysicsWorld::RenderCorrection(const SceneObject& object) const {
  const Rigidbody* body = CarryingBody(object);
  const BodyRecord* record = body ? Impl::BodyRecordOf(*body) : nullptr;
  if (!record || !record->inWorld) return glm::mat4(1.0f);
  const Transform& stepped = body->transform();
  // A transform that differs from the last step's result was moved by other code. Blending would
  // draw it away from where it was put, so it is drawn unblended.
  if (stepped.position() != record->knownPosition || stepped.rotation() != record->knownRotation) {
    return glm::mat4(1.0f);
  }
  const float t = StepFraction(impl_->engine.clock());
  const glm::vec3 position = glm::mix(record->previousPosition, record->knownPosition, t);
  const glm::quat rotation = glm::slerp(record->previousRotation, record->knownRotation, t);
  // Undoes the stepped pose, then applies the blended one, which carries children along with the
  // body. Without rotation, a body going from x 0 to 2 at t 0.5 gives a shift of -1: a child at x
  // 5 is drawn at 4.
  return Pose(position, rotation) *
         glm::inverse(Pose(record->knownPosition, record->knownRotation));
}

// Tells only that a body carries the object; the correction may still be identity at the moment.
bool PhysicsWorld::Blended(const SceneObject& object) {
  return CarryingBody(object) != nullptr;
}

glm::mat4 PhysicsWorld::RenderedMatrix(const SceneObject& object) const {
  return RenderCorrection(object) * object.transform().localToWorldMatrix();
}

glm::vec3 PhysicsWorld::RenderedPosition(const SceneObject& object) const {
  return glm::vec3(RenderCorrection(object) * glm::vec4(object.transform().position(), 1.0f));
}

glm::quat PhysicsWorld::RenderedRotation(const SceneObject& object) const {
  return glm::normalize(glm::quat_cast(glm::mat3(RenderCorrection(object))) *
                        object.transform().rotation());
}

glm::vec3 PhysicsWorld::RenderedPositionOf(const SceneObject& object) {
  // With no current engine, or none with a physics world, the stepped pose is the drawn one.
  const Engine* engine = Engine::Current();
  const PhysicsWorld* physics = engine ? engine->FindSubsystem<PhysicsWorld>() : nullptr;
  return physics ? physics->RenderedPosition(object) : object.transform().position();
}

glm::quat PhysicsWorld::RenderedRotationOf(const SceneObject& object) {
  const Engine* engine = Engine::Current();
  const PhysicsWorld* physics = engine ? engine->FindSubsystem<PhysicsWorld>() : nullptr;
  return physics ? physics->RenderedRotation(object) : object.transform().rotation();
}
