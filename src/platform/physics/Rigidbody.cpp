/*
 * Ties a body component to the physics world: enabling registers it, disabling or destroying it
 * takes it out. The velocity accessors keep no copy but go straight to the Bullet body, which
 * exists only while the world holds one.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace {

const ComponentRegistration<Rigidbody> registration(
    "Rigidbody", "A simulated body made of the colliders on its object and below it.",
    [](auto& type) {
      type.Field("mass", &Rigidbody::mass, "Kilograms.")
          .Field("drag", &Rigidbody::drag, "Share of the speed lost per second, 0 to 1.")
          .Field("angularDrag", &Rigidbody::angularDrag,
                 "Share of the spin lost per second, 0 to 1.")
          .Field("useGravity", &Rigidbody::useGravity, "Whether gravity pulls the body.")
          .Field(
              "isKinematic", &Rigidbody::isKinematic,
              "Holds the body where its transform puts it: it pushes others but nothing pushes it.")
          .Field("centerOfMass", &Rigidbody::centerOfMass,
                 "The centre of mass, in the object's own space.");
    });

}  // namespace

// OnDisable leaves `world_` set, so a body that is disabled and then destroyed may come to Remove
// a second time.
Rigidbody::~Rigidbody() {
  if (world_) world_->impl().Remove(*this);
}

// The object must already be in an engine's world, as the pointer is dereferenced unchecked.
void Rigidbody::OnEnable() {
  world_ = &PhysicsWorld::Of(*sceneObject().world());
  world_->impl().Add(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->impl().Remove(*this);
}

// Zero while the body is not in the Bullet world, as can be the case between enabling and the next
// step.
glm::vec3 Rigidbody::velocity() const {
  const btRigidBody* body = PhysicsWorld::Impl::BulletBody(*this);
  return body ? ToGlm(body->getLinearVelocity()) : glm::vec3(0.0f);
}

// Asks for the dynamic body, which is made on the spot if need be, so a body can be launched right
// after it is enabled. On a kinematic body the call does nothing.
void Rigidbody::setVelocity(const glm::vec3& velocity) {
  if (btRigidBody* body = PhysicsWorld::Impl::DynamicBody(*this)) {
    body->setLinearVelocity(ToBullet(velocity));
  }
}

glm::vec3 Rigidbody::angularVelocity() const {
  const btRigidBody* body = PhysicsWorld::Impl::BulletBody(*this);
  return body ? ToGlm(body->getAngularVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::setAngularVelocity(const glm::vec3& velocity) {
  if (btRigidBody* body = PhysicsWorld::Impl::DynamicBody(*this)) {
    body->setAngularVelocity(ToBullet(velocity));
  }
}
