#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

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
  // The hooks the engine calls every frame or step, as bits.
  enum FrameHook : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllFrameHooks = 7 };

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
  template <class T>
  friend struct ComponentRegistration;

  static constexpr uint32_t kNoClassId = UINT32_MAX;
  uint32_t AssignClassId() const;

  SceneObject* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  mutable uint32_t classId_ = kNoClassId;
  uint32_t orderIndex_ = UINT32_MAX;     // place in the engine's scene order, once it has one
  uint8_t frameHooks_ = kAllFrameHooks;  // those its class may override
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not since
  bool started_ = false;
  bool destroyPending_ = false;
  bool startQueued_ = false;
};

// The frame hooks that T or a class between it and Component declares, found at compile time so
// that the frame loop never walks components whose hook is the empty default. A declaration the
// check cannot see (not accessible here) counts as an override.
template <class T>
constexpr uint8_t FrameHooksOf() {
  using Default = void (Component::*)();
  uint8_t hooks = 0;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Default>; }) {
    hooks |= Component::kFixedUpdate;
  }
  if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Default>; }) {
    hooks |= Component::kUpdate;
  }
  if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Default>; }) {
    hooks |= Component::kLateUpdate;
  }
  return hooks;
}
