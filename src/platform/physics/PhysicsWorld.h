#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "platform/engine/Subsystem.h"

class Engine;
class Collider;
class Rigidbody;
class SceneObject;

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

  // The first collider along the ray within `maxDistance`; triggers are never hit, nor the
  // colliders of `ignored` (a body casting rays out of itself).
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               RaycastHit& hit, const Rigidbody* ignored = nullptr);
  // Whether a collider that such a ray could hit has its bounds in the box from `low` to `high`:
  // a look at the bounds only, much cheaper than a ray. False means no ray inside the box hits
  // anything; true, that one may.
  bool MayHitWithin(const glm::vec3& low, const glm::vec3& high,
                    const Rigidbody* ignored = nullptr);

  // Where an object is drawn this frame. Dynamic bodies move once per fixed step, which beats
  // against the display's frame rate; drawn poses are therefore blended between the body's last
  // two steps by how far scaled time has run into the next one. The blend is for looking only:
  // transforms, and so the simulation, keep the stepped poses. An object under no dynamic body,
  // or one that game code has moved since the step, is drawn where it is.
  glm::mat4 RenderedMatrix(const SceneObject& object) const;
  // True when a dynamic body carries the object, so that its drawn pose changes every frame.
  static bool Blended(const SceneObject& object);
  // The same, for cameras following an object: its drawn position and rotation.
  glm::vec3 RenderedPosition(const SceneObject& object) const;
  glm::quat RenderedRotation(const SceneObject& object) const;
  // The running engine's drawn poses; the stepped ones where there is no physics.
  static glm::vec3 RenderedPositionOf(const SceneObject& object);
  static glm::quat RenderedRotationOf(const SceneObject& object);

  // The simulation itself, for the physics sources.
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  // The move from the stepped pose to the drawn pose of the body carrying `object`.
  glm::mat4 RenderCorrection(const SceneObject& object) const;

  std::unique_ptr<Impl> impl_;
};
