/*
 * Ties a collider's life to the physics world: enabling registers it, disabling or destroying it
 * removes it. Removing twice does no harm, and a world that goes first clears `world_`.
 */
#include "platform/physics/Collider.h"

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorldImpl.h"

Collider::~Collider() {
  if (world_) world_->impl().Remove(*this);
}

void Collider::OnEnable() {
  world_ = &PhysicsWorld::Of(*sceneObject().world());
  world_->impl().Add(*this);
}

void Collider::OnDisable() {
  if (world_) world_->impl().Remove(*this);
}

// The owner is settled by SyncStructure, so the answer is as fresh as the last step or query.
Rigidbody* Collider::attachedRigidbody() const {
  return record_ && record_->owner ? record_->owner->rigidbody : nullptr;
}
