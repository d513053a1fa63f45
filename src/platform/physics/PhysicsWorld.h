#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "platform/engine/Subsystem.h"

class Engine;
class Collider;
class Rigidbody;

// Where a ray query met a collider.
struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
};

// The physics of the running world. Every collider and rigid body lives here; each fixed step runs
// one simulation step of exactly the fixed step's length and then delivers the trigger and
// collision events of that step:
//   - kinematic bodies, static colliders and triggers follow their transforms into the step;
//     dynamic bodies write their poses back after it (a transform moved by game code in between
//     teleports the body);
//   - triggers notice colliders that belong to rigid bodies, never static ones or other triggers;
//   - enter, stay (triggers only) and exit go to the components of the collider's own object,
//     collision events also to those of its rigid body's object; disabling or removing a collider
//     ends its contacts at once with exit events.
class PhysicsWorld : public Subsystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  // The running engine's physics, made on first use.
  static PhysicsWorld& Get();
  static PhysicsWorld& Of(Engine& engine);

  void StepPhysics(float fixedDeltaTime) override;

  // The first collider along the ray within `maxDistance`; triggers are never hit.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               RaycastHit& hit);

  // The simulation itself, for the physics sources.
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};
