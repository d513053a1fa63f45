/*
 * Keeps a Bullet world in step with the scene's colliders and rigid bodies, answers ray queries
 * and reports contacts to components. Adding a component only files a record and marks the
 * structure dirty; the next step or query builds the Bullet objects from it. A step pushes
 * transforms into Bullet, simulates, pulls the results back, then compares the contacts with the
 * last step's and calls the handlers. Handlers come last because they may move or disable things
 * and must not do so while Bullet is simulating. The records are the shared state: components and
 * Bullet's user pointers both point at them.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace {

// What a Bullet object's user pointer holds.
constexpr int kBodyObject = 1;
constexpr int kColliderObject = 2;

// Contacts this close count as touching; the slack keeps resting contacts from flickering.
constexpr btScalar kTouchDistance = 0.01f;
// Below these for two seconds, a body falls asleep.
constexpr btScalar kSleepSpeed = 0.05f;  // metres per second
constexpr btScalar kSleepSpin = 0.05f;   // radians per second

// Smallest extent a shape may have, so that a zero or negative size in a scene stays harmless.
constexpr float kMinExtent = 1e-3f;

// The sign is dropped, so -2 gives 2; zero, NaN and infinity all give kMinExtent.
float Extent(float value) {
  return std::isfinite(value) ? std::max(std::abs(value), kMinExtent) : kMinExtent;
}

// Bakes the object's scale into the shape, so the poses handed to Bullet carry none. Mirrored axes
// count by their absolute size. A sphere cannot be stretched, so it takes the largest of the three
// axes.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& shape, const glm::vec3& scale) {
  const glm::vec3 s = glm::abs(scale);
  switch (shape.kind) {
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(Extent(shape.radius * std::max({s.x, s.y, s.z})));
    case ColliderShape::Kind::Capsule: {
      // Bullet wants the length between the cap centres, not the full height. Radius 0.5 and
      // height 2 at scale (1, 2, 3) give radius 1.5 and a straight part of 4 - 3 = 1. If the caps
      // alone exceed the height, the straight part is 0 and a sphere remains.
      const float radius = Extent(shape.radius * std::max(s.x, s.z));
      const float straight = std::max(0.0f, Extent(shape.height * s.y) - 2.0f * radius);
      return std::make_unique<btCapsuleShape>(radius, straight);
    }
    case ColliderShape::Kind::Box:
      break;
  }
  // Bullet's box takes half extents. The minimum applies to the full edge, before halving.
  const glm::vec3 half(Extent(shape.size.x * s.x) / 2, Extent(shape.size.y * s.y) / 2,
                       Extent(shape.size.z * s.z) / 2);
  return std::make_unique<btBoxShape>(ToBullet(half));
}

btTransform Pose(const glm::vec3& position, const glm::quat& rotation) {
  return btTransform(ToBullet(rotation), ToBullet(position));
}

// Where a collider's shape sits in the world: its object's pose, moved by `center`.
btTransform ShapePose(const Collider& collider, const glm::mat4& world) {
  // The full matrix scales and rotates `center` too. The axes below are normalised to leave
  // rotation alone, since MakeShape has already put the scale into the shape.
  const glm::vec3 position(world * glm::vec4(collider.center, 1.0f));
  const glm::mat3 axes(glm::normalize(glm::vec3(world[0])), glm::normalize(glm::vec3(world[1])),
                       glm::normalize(glm::vec3(world[2])));
  return Pose(position, glm::quat_cast(axes));
}

// The body's frame in Bullet: the object's pose moved to the centre of mass.
btTransform BodyFrame(const Rigidbody& rb, const glm::vec3& position, const glm::quat& rotation) {
  // PullTransforms subtracts this same offset, so the two formulas must stay alike. With centre of
  // mass (0, 1, 0), a y scale of 2 and no rotation, an object at y = 5 has its frame at y = 7.
  const glm::vec3 offset = rotation * (rb.centerOfMass * rb.transform().lossyScale());
  return Pose(position + offset, rotation);
}

template <class Hook>
void SendTo(SceneObject& object, std::string_view hook, Hook&& call) {
  // Count and index are read anew on each pass because a handler may add or remove components on
  // this object. Checking the enabled state per component likewise skips one that an earlier
  // handler has just disabled.
  for (size_t i = 0; i < object.componentCount(); ++i) {
    Component& c = *object.component(i);
    if (!c.isActiveAndEnabled()) continue;
    // A fault in one handler is logged; the step goes on for everyone else.
    try {
      call(c);
    } catch (const std::exception& e) {
      Log::Write(std::string(c.typeName()) + "." + std::string(hook) + ": " + e.what());
    }
  }
}

SceneObject& BodyObjectOf(Collider& collider) {
  Rigidbody* rb = collider.attachedRigidbody();
  return rb ? rb->sceneObject() : collider.sceneObject();
}

}  // namespace

// --- Queries -------------------------------------------------------------------------------

ClosestRayHit::ClosestRayHit(const btVector3& from, const btVector3& to,
                             const btCollisionObject* exclude)
    : ClosestRayResultCallback(from, to), excluded(exclude) {
  m_collisionFilterGroup = physics_group::kQuery;
  m_collisionFilterMask = physics_group::kQueryMask;
}

bool ClosestRayHit::needsCollision(btBroadphaseProxy* proxy) const {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  // Triggers carry CF_NO_CONTACT_RESPONSE from Place, so this is what lets rays pass through them.
  if (object == excluded || !object->hasContactResponse()) return false;
  return ClosestRayResultCallback::needsCollision(proxy);
}

btScalar ClosestRayHit::addSingleResult(btCollisionWorld::LocalRayResult& result,
                                        bool normalInWorld) {
  // For a compound, Bullet puts the child's index in m_triangleIndex; a plain shape comes without
  // shape info and gets -1. Bullet reports a hit only when it is nearer than the best so far, so
  // the last index stored belongs to the closest hit.
  part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
  return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
}

// --- The world -----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

// Defined here, where Impl is a complete type, as destroying it through the pointer requires.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() {
  return Of(Engine::Get());
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  return engine.GetOrAddSubsystem<PhysicsWorld>();
}

void PhysicsWorld::StepPhysics(float fixedDeltaTime) {
  impl_->Step(fixedDeltaTime);
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, const Rigidbody* ignored) {
  const float length = glm::length(direction);
  // The comparisons are negated so that NaN fails them as well. Every false return leaves `hit`
  // untouched.
  if (!(length > 1e-6f) || !(maxDistance > 0.0f) || !std::isfinite(maxDistance) ||
      !std::isfinite(length) || !std::isfinite(glm::dot(origin, origin))) {
    return false;
  }
  // Takes up colliders and bodies that came or went since the last step. Moves of objects already
  // placed reach Bullet only in PushTransforms.
  impl_->SyncStructure();
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + direction / length * maxDistance);
  ClosestRayHit ray(from, to, ignored ? Impl::BulletBody(*ignored) : nullptr);
  impl_->world.rayTest(from, to, ray);
  if (!ray.hasHit()) return false;
  hit.point = ToGlm(ray.m_hitPointWorld);
  hit.normal = glm::normalize(ToGlm(ray.m_hitNormalWorld));
  // The direction was normalised, so the ray is exactly maxDistance long and the fraction scales
  // it: 0.25 of a 10 unit ray is 2.5 units.
  hit.distance = ray.m_closestHitFraction * maxDistance;
  hit.collider = impl_->ColliderOf(ray.m_collisionObject, ray.part);
  return true;
}

namespace {

// Notes whether the broadphase holds, within a box, an object that a ray would be tested against.
struct RayTargetInBox : btBroadphaseAabbCallback {
  // The filter casts no ray, so its end points do not matter; only its needsCollision is used,
  // which keeps this test and Raycast agreeing on what counts as a target.
  explicit RayTargetInBox(const btCollisionObject* ignored)
      : filter(btVector3(0, 0, 0), btVector3(0, 0, 0), ignored) {}
  bool process(const btBroadphaseProxy* proxy) override {
    found = found || filter.needsCollision(const_cast<btBroadphaseProxy*>(proxy));
    return true;
  }

  ClosestRayHit filter;
  bool found = false;
};

}  // namespace

// Compares bounding boxes only. True may still mean that no ray would hit, while false lets a
// caller skip rays that stay inside the box.
bool PhysicsWorld::MayHitWithin(const glm::vec3& low, const glm::vec3& high,
                                const Rigidbody* ignored) {
  impl_->SyncStructure();
  RayTargetInBox targets(ignored ? Impl::BulletBody(*ignored) : nullptr);
  impl_->broadphase.aabbTest(ToBullet(low), ToBullet(high), targets);
  return targets.found;
}

PhysicsWorld::Impl::Impl(Engine& e) : engine(e) {
  world.setGravity(btVector3(0, -9.81f, 0));
  // Static colliders only move when their transform does; they are refreshed then, not every step.
  world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
  // Objects leave the Bullet world before their records free them. Clearing the back pointers lets
  // a component outlive this world: Remove does nothing for a null record_. No exit events are
  // sent here.
  for (auto& record : colliders_) {
    if (record->object) world.removeCollisionObject(record->object.get());
    record->collider->record_ = nullptr;
    record->collider->world_ = nullptr;
  }
  for (auto& record : bodies_) {
    if (record->inWorld) world.removeRigidBody(record->body.get());
    record->rigidbody->record_ = nullptr;
    record->rigidbody->world_ = nullptr;
  }
}

// --- Registration --------------------------------------------------------------------------

void PhysicsWorld::Impl::Add(Collider& collider) {
  auto record = std::make_unique<ColliderRecord>();
  record->collider = &collider;
  // Serials rise in order of registration. They identify contact pairs and fix the order of
  // events, which pointers could not do repeatably from run to run.
  record->serial = nextSerial_++;
  collider.record_ = record.get();
  colliders_.push_back(std::move(record));
  structureDirty_ = true;
}

void PhysicsWorld::Impl::Remove(Collider& collider) {
  ColliderRecord* record = collider.record_;
  if (!record) return;
  // Comes first, while the record is still whole: touching_ points at it, and the exit handlers
  // run with the collider still registered. Unplacing must also precede the erase, which frees the
  // shape and the Bullet object.
  EndContactsOf(*record);
  if (record->placed) Unplace(*record);
  collider.record_ = nullptr;
  std::erase_if(colliders_, [record](const auto& r) { return r.get() == record; });
  structureDirty_ = true;
}

void PhysicsWorld::Impl::Add(Rigidbody& rigidbody) {
  auto record = std::make_unique<BodyRecord>();
  record->rigidbody = &rigidbody;
  rigidbody.record_ = record.get();
  bodies_.push_back(std::move(record));
  structureDirty_ = true;
}

void PhysicsWorld::Impl::Remove(Rigidbody& rigidbody) {
  BodyRecord* record = rigidbody.record_;
  if (!record) return;
  // No collider may keep pointing at the record erased below. Unplace needs the owner, so the
  // owner is cleared after it. Being unplaced, these colliders are placed again at the next sync,
  // under a body further up or as static ones.
  for (auto& collider : colliders_) {
    if (collider->owner != record) continue;
    if (collider->placed) Unplace(*collider);
    collider->owner = nullptr;
  }
  // Unplacing a solid part has already taken the body out of the world; this covers a body that
  // had none.
  if (record->inWorld) world.removeRigidBody(record->body.get());
  rigidbody.record_ = nullptr;
  std::erase_if(bodies_, [record](const auto& r) { return r.get() == record; });
  structureDirty_ = true;
}

// The search starts at the collider's own object and goes up through the parents. A rigid body
// without a record is passed over, so a registered one above it can become the owner.
BodyRecord* PhysicsWorld::Impl::OwnerOf(const Collider& collider) const {
  for (SceneObject* object = &collider.sceneObject(); object; object = object->parent()) {
    if (const Rigidbody* rb = object->GetComponent<Rigidbody>(); rb && rb->record_) {
      return rb->record_;
    }
  }
  return nullptr;
}

// --- Structure -----------------------------------------------------------------------------

void PhysicsWorld::Impl::SyncStructure() {
  if (!structureDirty_) return;
  structureDirty_ = false;
  for (auto& record : colliders_) {
    BodyRecord* owner = OwnerOf(*record->collider);
    // A collider already placed under the same owner keeps its shape and Bullet object; only new
    // or re-parented ones are built again.
    if (record->placed && owner == record->owner) continue;
    // Unplace runs before the owner is replaced, because the old body is the one it must take out
    // of the world and mark for rebuilding.
    if (record->placed) Unplace(*record);
    record->owner = owner;
    Place(*record);
  }
  // Each changed body's solid colliders, in registration order, gathered in one pass: a scene of
  // thousands of bodies must not look through every collider for each of them.
  for (auto& body : bodies_) {
    if (body->partsChanged) body->parts.clear();
  }
  for (auto& collider : colliders_) {
    BodyRecord* owner = collider->owner;
    if (owner && owner->partsChanged && collider->placed && !collider->trigger) {
      owner->parts.push_back(collider.get());
    }
  }
  for (auto& body : bodies_) {
    if (body->partsChanged) RebuildBody(*body);
  }
}

void PhysicsWorld::Impl::Place(ColliderRecord& record) {
  Collider& collider = *record.collider;
  const Transform& transform = collider.transform();
  record.trigger = collider.isTrigger;
  record.shape = MakeShape(collider.shape(), transform.lossyScale());
  record.placed = true;
  // A part of a body gets no Bullet object of its own. Its shape waits in the record until
  // RebuildBody adds it to the owner's compound.
  if (!record.standalone()) {
    record.owner->partsChanged = true;
    return;
  }
  record.placedAt = transform.localToWorldMatrix();
  record.placedMove = transform.worldMovedAt();
  if (record.trigger) {
    record.object = std::make_unique<btCollisionObject>();
    record.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
  } else {
    // Mass 0 makes the body static in Bullet, so it stops others and is not moved by them.
    record.object = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(0, nullptr, record.shape.get()));
  }
  record.object->setCollisionShape(record.shape.get());
  record.object->setWorldTransform(ShapePose(collider, record.placedAt));
  record.object->setUserPointer(&record);
  record.object->setUserIndex(kColliderObject);
  if (record.trigger) {
    world.addCollisionObject(record.object.get(), physics_group::kTrigger,
                             physics_group::kTriggerMask);
    // Like static bodies, triggers wake no one; the bodies that enter them do.
    record.object->setActivationState(ISLAND_SLEEPING);
  } else {
    world.addRigidBody(static_cast<btRigidBody*>(record.object.get()), physics_group::kStatic,
                       physics_group::kStaticMask);
  }
}

void PhysicsWorld::Impl::Unplace(ColliderRecord& record) {
  record.placed = false;
  if (record.object) {
    world.removeCollisionObject(record.object.get());
    record.object.reset();
  } else if (record.owner) {
    // Its compound still points at the shape: keep the body out of the world until rebuilt.
    BodyRecord& owner = *record.owner;
    owner.partsChanged = true;
    if (owner.inWorld) world.removeRigidBody(owner.body.get());
    owner.inWorld = false;
  }
  // Freed last, once no object in the Bullet world can still reach it. The owner's compound keeps
  // a dangling pointer until RebuildBody empties it, so nothing may use the compound in between.
  record.shape.reset();
}

void PhysicsWorld::Impl::RebuildBody(BodyRecord& record) {
  Rigidbody& rb = *record.rigidbody;
  // Taken out and added again below, so that Bullet computes the bounds and pairs from the new
  // parts.
  if (record.inWorld) world.removeRigidBody(record.body.get());
  const Transform& transform = rb.transform();
  const glm::vec3 position = transform.position();
  const glm::quat rotation = transform.rotation();
  const btTransform frame = BodyFrame(rb, position, rotation);
  const btTransform toLocal = frame.inverse();
  // Bullet fills a removed child's place with the last one, so removing from the end moves
  // nothing.
  while (record.compound.getNumChildShapes() > 0) {
    record.compound.removeChildShapeByIndex(record.compound.getNumChildShapes() - 1);
  }
  // Children are added in the order of `parts`, which makes a child's index in the compound its
  // index in that list. RecordOf depends on this. Poses are relative to the body's frame:
  // unrotated, with the frame at y = 1, a part at y = 3 becomes a child at y = 2.
  for (const ColliderRecord* part : record.parts) {
    const glm::mat4 world = part->collider->transform().localToWorldMatrix();
    record.compound.addChildShape(toLocal * ShapePose(*part->collider, world), part->shape.get());
  }
  // Bullet reads mass 0 as static, so a dynamic body gets at least 0.001, and a mass that is not
  // finite becomes 1.
  record.mass = std::isfinite(rb.mass) ? std::max(rb.mass, 1e-3f) : 1.0f;
  if (!record.body) {
    record.body = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(record.mass, nullptr, &record.compound));
    record.body->setUserPointer(&record);
    record.body->setUserIndex(kBodyObject);
    record.body->setDamping(std::clamp(rb.drag, 0.0f, 1.0f),
                            std::clamp(rb.angularDrag, 0.0f, 1.0f));
    // A body at rest sleeps, so that thousands of still cones cost no contact work; anything
    // that moves into it wakes it. The thresholds are low enough that a slow slide goes on.
    record.body->setSleepingThresholds(kSleepSpeed, kSleepSpin);
    record.kinematic = rb.isKinematic;
    ApplySleep(record);
  }
  record.body->setCollisionShape(&record.compound);
  record.body->setWorldTransform(frame);
  record.body->setInterpolationWorldTransform(frame);
  // Recorded so that PushTransforms does not take this placement for a teleport.
  record.knownPosition = position;
  record.knownRotation = rotation;
  world.addRigidBody(record.body.get(), physics_group::kBody, physics_group::kBodyMask);
  record.body->activate();  // its parts changed: what it touches is to be found again
  record.inWorld = true;
  // Must follow addRigidBody, which gives a dynamic body the world's gravity; ApplyMass then
  // removes it again where useGravity is off.
  ApplyMass(record);
  record.partsChanged = false;
}

// Switches between kinematic and dynamic: either way the body stops where it stands.
void PhysicsWorld::Impl::ApplyKinematic(BodyRecord& record) {
  // Set first, because ApplySleep and ApplyMass both read it.
  record.kinematic = record.rigidbody->isKinematic;
  ApplySleep(record);
  record.body->setLinearVelocity(btVector3(0, 0, 0));
  record.body->setAngularVelocity(btVector3(0, 0, 0));
  ApplyMass(record);
}

// A kinematic body follows its transform every step, so it never sleeps; a dynamic one may.
void PhysicsWorld::Impl::ApplySleep(BodyRecord& record) {
  // Forced, because the plain setter refuses to leave DISABLE_DEACTIVATION, and a body turned
  // dynamic would then never sleep. Zeroing the timer gives it the full wait before it does.
  record.body->forceActivationState(record.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  record.body->setDeactivationTime(0);
}

void PhysicsWorld::Impl::ApplyMass(BodyRecord& record) {
  const Rigidbody& rb = *record.rigidbody;
  btRigidBody& body = *record.body;
  if (record.kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
    // Bullet marks a massless body static; a kinematic one still moves with its transform.
    body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    btVector3 inertia(0, 0, 0);
    // Without shapes the inertia stays zero, which Bullet treats as unable to turn.
    if (record.compound.getNumChildShapes() > 0) {
      record.compound.calculateLocalInertia(record.mass, inertia);
    }
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(record.mass, inertia);
  }
  body.updateInertiaTensor();
  // Comes after the mass, because Bullet stores gravity as a force: at mass 2, 9.81 becomes 19.62.
  // With the old mass still set, the pull would be wrong.
  body.setGravity(rb.useGravity && !record.kinematic ? world.getGravity() : btVector3(0, 0, 0));
}

// --- Stepping ------------------------------------------------------------------------------

void PhysicsWorld::Impl::Step(float dt) {
  // Must come first, so that the objects the next calls walk through exist and match the scene.
  SyncStructure();
  PushTransforms();
  // One step of exactly dt: no substeps and no interpolation, so runs repeat exactly.
  world.stepSimulation(dt, 0, dt);
  PullTransforms();
  CollectContacts();
  CompareContacts();
  Deliver();
}

void PhysicsWorld::Impl::PushTransforms() {
  for (auto& record : bodies_) {
    if (!record->inWorld) continue;
    const Rigidbody& rb = *record->rigidbody;
    if (rb.isKinematic != record->kinematic) ApplyKinematic(*record);
    const Transform& transform = rb.transform();
    const glm::vec3 position = transform.position();
    const glm::quat rotation = transform.rotation();
    if (record->kinematic) {
      // Bullet derives the kinematic body's velocity from this move.
      record->body->setWorldTransform(BodyFrame(rb, position, rotation));
    } else if (position != record->knownPosition || rotation != record->knownRotation) {
      // The pose differs from the one last exchanged, so something other than the simulation moved
      // the object. Both Bullet transforms are set to the new place; the velocity is kept.
      const btTransform frame = BodyFrame(rb, position, rotation);
      record->body->setWorldTransform(frame);
      record->body->setInterpolationWorldTransform(frame);
      record->body->activate();
      // A teleport is drawn at once, not blended into.
      record->previousPosition = position;
      record->previousRotation = rotation;
    }
    record->knownPosition = position;
    record->knownRotation = rotation;
  }
  for (auto& record : colliders_) {
    if (!record->object) continue;
    const Transform& transform = record->collider->transform();
    const uint64_t moved = transform.worldMovedAt();
    // Two checks, the cheaper first: the move stamp skips objects that did not move, and the
    // matrix comparison below skips those that moved and came back.
    if (moved == record->placedMove) continue;
    record->placedMove = moved;
    const glm::mat4 world = transform.localToWorldMatrix();
    if (world == record->placedAt) continue;
    record->placedAt = world;
    record->object->setWorldTransform(ShapePose(*record->collider, world));
    // Needed because the constructor turned off the refresh of all bounds at each step; without
    // it, queries and contacts would use the old place.
    this->world.updateSingleAabb(record->object.get());
  }
}

void PhysicsWorld::Impl::PullTransforms() {
  for (auto& record : bodies_) {
    if (!record->inWorld || record->kinematic) continue;
    // Done before the sleep check, so a body that fell asleep ends with both poses equal.
    // Kinematic bodies are left out because their transform leads and Bullet follows.
    record->previousPosition = record->knownPosition;
    record->previousRotation = record->knownRotation;
    if (!record->body->isActive()) continue;  // asleep: where it was
    Rigidbody& rb = *record->rigidbody;
    Transform& transform = rb.transform();
    const btTransform& frame = record->body->getWorldTransform();
    const glm::quat rotation = ToGlm(frame.getRotation());
    // Undoes BodyFrame's offset with the new rotation, since Bullet turned the body about its
    // centre of mass and not about the object's origin.
    const glm::vec3 offset = rotation * (rb.centerOfMass * transform.lossyScale());
    transform.setPosition(ToGlm(frame.getOrigin()) - offset);
    transform.setRotation(rotation);
    // Read back, so that the next step sees exactly what it left.
    record->knownPosition = transform.position();
    // PushTransforms compares exactly, so any rounding in the setters would otherwise pass for a
    // teleport and wake the body at each step.
    record->knownRotation = transform.rotation();
  }
}

ColliderRecord* PhysicsWorld::Impl::RecordOf(const btCollisionObject* object, int part) const {
  if (!object) return nullptr;
  // The user index tells which record type the user pointer holds, so it is checked before either
  // cast. A standalone collider needs no part number.
  if (object->getUserIndex() == kColliderObject) {
    return static_cast<ColliderRecord*>(object->getUserPointer());
  }
  if (object->getUserIndex() != kBodyObject) return nullptr;
  const auto& parts = static_cast<const BodyRecord*>(object->getUserPointer())->parts;
  if (part >= 0 && static_cast<size_t>(part) < parts.size()) return parts[part];
  // Without a usable index, a body with a single part is still unambiguous; with several parts, or
  // none, the answer is null.
  return parts.size() == 1 ? parts.front() : nullptr;
}

btRigidBody* PhysicsWorld::Impl::BulletBody(const Rigidbody& rigidbody) {
  const BodyRecord* record = rigidbody.record_;
  return record && record->inWorld ? record->body.get() : nullptr;
}

btRigidBody* PhysicsWorld::Impl::DynamicBody(Rigidbody& rigidbody) {
  // Lets a body be pushed right after it was enabled, before any step has built it. Null comes
  // back for a kinematic body or one outside the world.
  if (rigidbody.world_) rigidbody.world_->impl().SyncStructure();
  btRigidBody* body = rigidbody.isKinematic ? nullptr : BulletBody(rigidbody);
  if (body) body->activate();  // what is pushed wakes up
  return body;
}

Collider* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* object, int part) const {
  const ColliderRecord* record = RecordOf(object, part);
  return record ? record->collider : nullptr;
}

// --- Events --------------------------------------------------------------------------------

void PhysicsWorld::Impl::CollectContacts() {
  scratch_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
      const btManifoldPoint& point = manifold.getContactPoint(j);
      if (point.getDistance() > kTouchDistance) continue;
      ColliderRecord* a = RecordOf(manifold.getBody0(), point.m_index0);
      ColliderRecord* b = RecordOf(manifold.getBody1(), point.m_index1);
      // A body's own triggers do not notice the body.
      if (!a || !b || (a->owner && a->owner == b->owner)) break;
      glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
      // Bullet may report a pair either way round. Putting the lower serial first gives the pair
      // one key, and flipping the normal with the swap keeps it pointing from b toward a, as
      // Deliver expects.
      if (a->serial > b->serial) {
        std::swap(a, b);
        normal = -normal;
      }
      // The lower serial fills the high 32 bits: serials 3 and 7 give 3 * 2^32 + 7.
      const uint64_t key = (static_cast<uint64_t>(a->serial) << 32) | b->serial;
      scratch_.push_back({key, a, b, ToGlm(point.getPositionWorldOnB()), normal});
      break;  // one manifold holds the points of one pair of colliders
    }
  }
  // CompareContacts needs both lists sorted by key, and unique removes only neighbours. A pair
  // that touches through several manifolds is left with one contact.
  std::sort(scratch_.begin(), scratch_.end(),
            [](const Contact& x, const Contact& y) { return x.key < y.key; });
  scratch_.erase(std::unique(scratch_.begin(), scratch_.end(),
                             [](const Contact& x, const Contact& y) { return x.key == y.key; }),
                 scratch_.end());
}

void PhysicsWorld::Impl::CompareContacts() {
  events_.clear();
  auto note = [this](EventKind kind, const Contact& c) {
    const bool trigger = c.a->trigger || c.b->trigger;
    if (kind == EventKind::Stay && !trigger) return;
    events_.push_back({kind, trigger, c.a->collider, c.b->collider, c.point, c.normal});
  };
  size_t i = 0, j = 0;
  // Merges two sorted lists, the last step's contacts and this step's. Keys {5, 8} before and {8,
  // 9} now give Exit for 5, Stay for 8 and Enter for 9. An exit carries the last known point and
  // normal.
  while (i < touching_.size() || j < scratch_.size()) {
    if (j == scratch_.size() || (i < touching_.size() && touching_[i].key < scratch_[j].key)) {
      note(EventKind::Exit, touching_[i++]);
    } else if (i == touching_.size() || scratch_[j].key < touching_[i].key) {
      note(EventKind::Enter, scratch_[j++]);
    } else {
      note(EventKind::Stay, scratch_[j]);
      ++i;
      ++j;
    }
  }
  // Swapped before delivery, so a handler that disables a collider makes EndContactsOf work on the
  // current contacts.
  std::swap(touching_, scratch_);
}

void PhysicsWorld::Impl::Deliver() {
  for (const PendingEvent& event : events_) {
    // A handler may have disabled a collider meanwhile, which ended its contacts already.
    if (!event.a || !event.b || !event.a->record_ || !event.b->record_) continue;
    Deliver(event);
  }
}

void PhysicsWorld::Impl::EndContactsOf(ColliderRecord& record) {
  // A local list, because Deliver may be walking events_ when a handler causes this call. Handlers
  // run only after touching_ has been fully trimmed, as one of them may disable another collider
  // and enter this method again.
  std::vector<PendingEvent> ended;
  std::erase_if(touching_, [&](const Contact& c) {
    if (c.a != &record && c.b != &record) return false;
    ended.push_back({EventKind::Exit, c.a->trigger || c.b->trigger, c.a->collider, c.b->collider,
                     c.point, c.normal});
    return true;
  });
  for (const PendingEvent& event : ended) Deliver(event);
}

void PhysicsWorld::Impl::Deliver(const PendingEvent& event) {
  Collider& a = *event.a;
  Collider& b = *event.b;
  const size_t kind = static_cast<size_t>(event.kind);
  if (event.trigger) {
    // Indexed by the event kind, so the names must keep the order of the enum.
    static constexpr std::string_view kHooks[] = {"OnTriggerEnter", "OnTriggerStay",
                                                  "OnTriggerExit"};
    auto send = [&](Collider& self, Collider& other) {
      SendTo(self.sceneObject(), kHooks[kind], [&](Component& c) {
        if (event.kind == EventKind::Enter) c.OnTriggerEnter(other);
        if (event.kind == EventKind::Stay) c.OnTriggerStay(other);
        if (event.kind == EventKind::Exit) c.OnTriggerExit(other);
      });
    };
    send(a, b);
    send(b, a);
    return;
  }
  // Stay never gets here for two solids: CompareContacts drops it and EndContactsOf creates only
  // exits.
  static constexpr std::string_view kHooks[] = {"OnCollisionEnter", "", "OnCollisionExit"};
  auto send = [&](Collider& self, Collider& other, const glm::vec3& normal) {
    Collision collision{&other, other.attachedRigidbody(), &BodyObjectOf(other), event.point,
                        normal};
    auto hook = [&](Component& c) {
      if (event.kind == EventKind::Enter) c.OnCollisionEnter(collision);
      if (event.kind == EventKind::Exit) c.OnCollisionExit(collision);
    };
    SendTo(self.sceneObject(), kHooks[kind], hook);
    // The body's object hears of contacts on its child colliders too. When collider and body share
    // one object, the check stops its handlers from being called twice.
    SceneObject& body = BodyObjectOf(self);
    if (&body != &self.sceneObject()) SendTo(body, kHooks[kind], hook);
  };
  send(a, b, event.normal);
  // Negated so that each side gets a normal pointing from the other collider toward itself.
  send(b, a, -event.normal);
}
