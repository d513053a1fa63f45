#pragma once

#include <cstdint>
#include <string_view>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

class SceneObject;
class Transform;
class Collider;
struct Collision;
struct ComponentType;

// A piece of behaviour owned by one scene object. The engine calls the hooks at fixed moments of
// the frame (see Engine.h for the order); game components override the ones they need.
class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(Collision& /*collision*/) {}
  virtual void OnCollisionExit(Collision& /*collision*/) {}
  virtual void OnDrawGizmos() {}

  SceneObject& sceneObject() const { return *owner_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and past its enabling hook.
  bool isActiveAndEnabled() const { return live_; }
  bool destroyPending() const { return destroyPending_; }

  // Routines belong to their component: hiding or disabling it does not end them; destroying
  // it does.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  const ComponentType* type() const { return type_; }
  std::string_view typeName() const;
  // The number of its concrete class, for typed lookups (ComponentCast.h).
  uint32_t classId() const { return classId_ != kNoClassId ? classId_ : AssignClassId(); }

 private:
  friend class Engine;
  friend class SceneObject;
  friend struct ComponentType;

  static constexpr uint32_t kNoClassId = UINT32_MAX;
  uint32_t AssignClassId() const;

  SceneObject* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  mutable uint32_t classId_ = kNoClassId;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not since
  bool started_ = false;
  bool destroyPending_ = false;
};
