#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/physics/PhysicsWorld.h"

struct BodyRecord;

// A simulated body made of the colliders on its object and below it (down to the next rigid
// body). Mass, drag, gravity and centre of mass are read when it is enabled; `isKinematic` is read
// at every fixed step: a kinematic body stops where it stands and from then on follows its
// transform, pushing dynamic bodies but pushed by nothing.
class Rigidbody : public Component {
 public:
  float mass = 1.0f;  // kilograms
  float drag = 0.0f;  // share of the speed lost per second, 0 to 1
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  glm::vec3 centerOfMass{0.0f};  // in the object's own space

  ~Rigidbody() override;
  void OnEnable() override;
  void OnDisable() override;

  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& velocity);
  glm::vec3 angularVelocity() const;  // radians per second about each world axis
  void setAngularVelocity(const glm::vec3& velocity);

 private:
  friend struct PhysicsWorld::Impl;
  PhysicsWorld* world_ = nullptr;
  BodyRecord* record_ = nullptr;
};
