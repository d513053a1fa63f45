#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/physics/PhysicsWorld.h"

class Rigidbody;
struct ColliderRecord;

// The outline of a collider in its object's own space, before the object's scale.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  glm::vec3 size{1.0f};  // box: full edge lengths
  float radius = 0.5f;   // sphere and capsule
  float height = 2.0f;   // capsule, end caps included, along the object's y axis
};

// A solid or trigger volume of a scene object. A collider belongs to the nearest rigid body up the
// hierarchy (so one body can be made of several colliders, each with its own object and tag) or,
// without one, is static. Shape, trigger flag and scale are read at the first step (or query)
// after the collider is enabled, or after a rigid body above it comes or goes.
class Collider : public Component {
 public:
  bool isTrigger = false;
  glm::vec3 center{0.0f};

  ~Collider() override;
  void OnEnable() override;
  void OnDisable() override;

  virtual ColliderShape shape() const = 0;
  // The body this collider is part of, or null.
  Rigidbody* attachedRigidbody() const;

 private:
  friend struct PhysicsWorld::Impl;
  PhysicsWorld* world_ = nullptr;
  ColliderRecord* record_ = nullptr;
};

// Registers the fields every collider shares, ahead of its own.
template <class T>
void ColliderFields(TypeBuilder<T>& type) {
  type.Field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger),
             "A trigger reports what enters and leaves it instead of stopping it.")
      .Field("center", static_cast<glm::vec3 T::*>(&Collider::center),
             "The shape's centre, in the object's own space.");
}

// A contact between two colliders as one of them sees it.
struct Collision {
  Collider* collider = nullptr;        // the other collider
  Rigidbody* rigidbody = nullptr;      // its body, or null when it is static
  SceneObject* sceneObject = nullptr;  // its body's object, or its own without a body
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // from the other collider toward this one
};
