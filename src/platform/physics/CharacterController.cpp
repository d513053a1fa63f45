#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace {

const ComponentRegistration<CharacterController> registration(
    "CharacterController",
    "Moves its object as an upright capsule that collides with everything solid and slides along "
    "it.",
    [](auto& type) {
      type.Field("center", &CharacterController::center,
                 "The capsule's centre, in the object's own space.")
          .Field("radius", &CharacterController::radius, "The capsule's radius.")
          .Field("height", &CharacterController::height, "The capsule's height, caps included.")
          .Field("slopeLimit", &CharacterController::slopeLimit,
                 "Degrees: steeper surfaces are walls, not ground.")
          .Field("skinWidth", &CharacterController::skinWidth,
                 "Gap kept to whatever the capsule touches.");
    });

// A move meets at most a floor and two walls; more slides than that gain nothing.
constexpr int kMaxSlides = 4;
constexpr float kMinMove = 1e-5f;

// The first solid surface in the way of a sweep; surfaces the capsule moves away from (those it
// already touches from behind) are not in the way.
struct ClosestSweepHit : btCollisionWorld::ClosestConvexResultCallback {
  ClosestSweepHit(const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), motion(to - from) {
    m_collisionFilterGroup = physics_group::kQuery;
    m_collisionFilterMask = physics_group::kQueryMask;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object->hasContactResponse() && ClosestConvexResultCallback::needsCollision(proxy);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normalInWorld) override {
    const btVector3 normal =
        normalInWorld
            ? result.m_hitNormalLocal
            : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    if (normal.dot(motion) >= 0) return 1;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorld);
  }

  btVector3 motion;
};

bool IsFinite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void CharacterController::Move(const glm::vec3& motion) {
  isGrounded_ = false;
  Engine* engine = sceneObject().world();
  if (!engine || !IsFinite(motion)) return;
  PhysicsWorld::Impl& physics = PhysicsWorld::Of(*engine).impl();
  physics.SyncStructure();
  const float r = std::max(radius, 1e-3f);
  const btCapsuleShape capsule(r, std::max(0.0f, height - 2.0f * r));
  const float walkable = std::cos(glm::radians(slopeLimit));
  // The first surface in the way of a move from `from` by `by`.
  auto sweep = [&](const glm::vec3& from, const glm::vec3& by) {
    const btTransform start(btQuaternion::getIdentity(), ToBullet(from));
    const btTransform end(btQuaternion::getIdentity(), ToBullet(from + by));
    ClosestSweepHit hit(start.getOrigin(), end.getOrigin());
    physics.world.convexSweepTest(&capsule, start, end, hit);
    return hit;
  };
  Transform& t = transform();
  const glm::vec3 start = t.TransformPoint(center);
  glm::vec3 position = start;
  glm::vec3 remaining = motion;
  for (int i = 0; i < kMaxSlides && glm::length(remaining) >= kMinMove; ++i) {
    const ClosestSweepHit hit = sweep(position, remaining);
    if (!hit.hasHit()) {
      position += remaining;
      break;
    }
    const float fraction = hit.m_closestHitFraction;
    const glm::vec3 normal = glm::normalize(ToGlm(hit.m_hitNormalWorld));
    // Up to the surface, then a skin's width off it; what is left of the move slides along it.
    position += remaining * fraction + normal * skinWidth;
    if (normal.y >= walkable) isGrounded_ = true;
    remaining *= 1.0f - fraction;
    remaining -= normal * glm::dot(remaining, normal);
  }
  // Standing a skin's width above the ground still counts as standing on it.
  if (!isGrounded_ && motion.y <= 0.0f) {
    const ClosestSweepHit below = sweep(position, glm::vec3(0, -2.0f * skinWidth, 0));
    isGrounded_ = below.hasHit() && ToGlm(below.m_hitNormalWorld).y >= walkable;
  }
  t.setPosition(t.position() + (position - start));
}
