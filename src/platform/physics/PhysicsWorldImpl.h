#pragma once

// The Bullet side of the physics world. Only the physics sources include this header; everything
// else sees Bullet-free interfaces.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/physics/PhysicsWorld.h"

struct BodyRecord;

inline btVector3 ToBullet(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}

// Collision groups: solid static colliders, rigid bodies (dynamic or kinematic), triggers, and
// queries (rays, sweeps), which see everything but triggers.
namespace physics_group {
constexpr int kStatic = 1 << 0;
constexpr int kBody = 1 << 1;
constexpr int kTrigger = 1 << 2;
constexpr int kQuery = 1 << 3;
constexpr int kStaticMask = kBody | kQuery;
constexpr int kBodyMask = kStatic | kBody | kTrigger | kQuery;
constexpr int kTriggerMask = kBody;
constexpr int kQueryMask = kStatic | kBody;
}  // namespace physics_group

// One registered collider.
struct ColliderRecord {
  Collider* collider = nullptr;
  uint32_t serial = 0;  // registration order: events go out in a stable order
  bool trigger = false;
  bool placed = false;
  BodyRecord* owner = nullptr;  // the body it belongs to, if any
  std::unique_ptr<btCollisionShape> shape;
  // Static colliders and triggers have an object of their own; a body's solid colliders are
  // parts of the body's compound shape instead.
  std::unique_ptr<btCollisionObject> object;
  glm::mat4 placedAt{0.0f};  // the object's world matrix when its own object was last placed
  uint64_t placedMove = 0;   // the transform's worldMovedAt() then: unmoved, it is not looked at

  bool standalone() const { return trigger || !owner; }
};

// One registered rigid body.
struct BodyRecord {
  Rigidbody* rigidbody = nullptr;
  btCompoundShape compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderRecord*> parts;  // compound child i is parts[i]
  bool partsChanged = true;
  bool inWorld = false;
  bool kinematic = false;
  float mass = 1.0f;
  // The transform as the world last left it; anything else means game code moved the object.
  glm::vec3 knownPosition{0.0f};
  glm::quat knownRotation{1.0f, 0.0f, 0.0f, 0.0f};
  // The pose before the last step, which rendering blends from.
  glm::vec3 previousPosition{0.0f};
  glm::quat previousRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Rays and sweeps: the closest hit that is not a trigger and not the excluded object.
struct ClosestRayHit : btCollisionWorld::ClosestRayResultCallback {
  ClosestRayHit(const btVector3& from, const btVector3& to, const btCollisionObject* exclude);
  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override;

  const btCollisionObject* excluded;
  int part = -1;  // child of a compound shape, or -1
};

struct PhysicsWorld::Impl {
  explicit Impl(Engine& engine);
  ~Impl();

  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Rigidbody& rigidbody);
  void Remove(Rigidbody& rigidbody);

  // Brings the Bullet world up to date with registrations made since the last step.
  void SyncStructure();
  void Step(float dt);

  // The collider a ray or contact met: `part` is the child index within a body's compound shape.
  Collider* ColliderOf(const btCollisionObject* object, int part) const;
  // The body of a rigid body while it is in the world, or null.
  static btRigidBody* BulletBody(const Rigidbody& rigidbody);
  // The same for a dynamic body, made now if it was enabled since the last step, so that it can
  // be set going at once; null for a kinematic one.
  static btRigidBody* DynamicBody(Rigidbody& rigidbody);
  static const BodyRecord* BodyRecordOf(const Rigidbody& rigidbody);
  ColliderRecord* RecordOf(const btCollisionObject* object, int part) const;

  // A lot holds a few hundred contacts at most: Bullet's default pools of 4,096 would keep 4 MB
  // that no level touches. Past the pools, Bullet allocates one at a time.
  static btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
  }

  Engine& engine;
  btDefaultCollisionConfiguration configuration{SmallPools()};
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

 private:
  struct Contact {
    uint64_t key = 0;  // the two serials, lower first
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // from b toward a
  };
  enum class EventKind { Enter, Stay, Exit };
  struct PendingEvent {
    EventKind kind;
    bool trigger;
    Ref<Collider> a, b;
    glm::vec3 point, normal;
  };

  void Place(ColliderRecord& record);
  void Unplace(ColliderRecord& record);
  // Makes the body's compound of `record.parts`, which SyncStructure has gathered.
  void RebuildBody(BodyRecord& record);
  void ApplyKinematic(BodyRecord& record);
  static void ApplySleep(BodyRecord& record);
  void ApplyMass(BodyRecord& record);
  void PushTransforms();
  void PullTransforms();
  void CollectContacts();
  void CompareContacts();
  void Deliver();
  void EndContactsOf(ColliderRecord& record);
  void Deliver(const PendingEvent& event);
  BodyRecord* OwnerOf(const Collider& collider) const;

  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  uint32_t nextSerial_ = 1;
  bool structureDirty_ = false;
  std::vector<Contact> touching_;  // after the last step, ordered by key
  std::vector<Contact> scratch_;
  std::vector<PendingEvent> events_;
};
