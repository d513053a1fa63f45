#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Subsystem.h"
#include "platform/engine/Time.h"

// The running world: its scene objects, the frame loop, routines and scene switching.
//
// One frame, in order:
//   input poll -> finished asynchronous work -> pending Starts -> fixed steps (FixedUpdate,
//   physics step, trigger and collision events; as many as scaled time has passed) -> UI pointer
//   events -> Update -> routines waiting for the next frame, for time, a condition or an
//   operation -> LateUpdate -> render -> routines waiting for the end of the frame -> deferred
//   destroys -> a pending scene switch.
// Within a phase, components run in scene order: depth-first in file order, then in component
// order. A component gets updates only after its Start, and only while it is enabled on an
// object active in the hierarchy.
class Engine {
 public:
  explicit Engine(std::filesystem::path assetsDir);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine game code talks to; there is one at a time.
  static Engine& Get() { return *current_; }
  static Engine* Current() { return current_; }

  Clock& clock() { return clock_; }
  RoutineScheduler& routines() { return routines_; }
  SceneLoader& loader() { return loader_; }

  // Runs one frame that took `realSeconds` of wall time.
  void Tick(double realSeconds);

  // --- Objects -----------------------------------------------------------------------------
  // Adds a root object to the running world and runs the hooks of what is active in it.
  SceneObject& AddRoot(std::unique_ptr<SceneObject> root);
  SceneObject& CreateObject(std::string name) {
    return AddRoot(std::make_unique<SceneObject>(std::move(name)));
  }
  size_t rootCount() const { return roots_.size(); }
  SceneObject* root(size_t index) const { return roots_[index].get(); }
  // Removal takes effect at the end of the frame.
  void Destroy(SceneObject* object);
  void Destroy(Component* component);
  // Keeps the object's root alive across scene loads.
  void DontDestroyOnLoad(SceneObject* object);

  // The object at a '/'-separated path of names from the scene root, active or not.
  SceneObject* Find(std::string_view path) const;
  // Active objects only, in scene order.
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType() const;
  template <class Visit>
  void ForEachObject(Visit&& visit) const;

  // --- Scenes ------------------------------------------------------------------------------
  // Loads and switches to the scene now (start-up); false, with the reason logged, when the scene
  // file is refused.
  bool LoadSceneNow(std::string_view name);
  // Switches at the end of this frame; a refused file is logged and the running scene goes on.
  void LoadScene(std::string_view name);
  // Builds the scene over the next frames, then switches at the end of a frame.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
  const std::string& activeSceneName() const { return activeScene_; }
  // Scenes switched to so far, a reload of the same one included: whoever keeps something made
  // from a scene's objects knows when to make it again.
  uint64_t sceneSwitches() const { return sceneSwitches_; }
  // A scene switch has been asked for and has not happened yet.
  bool sceneSwitchPending() const { return !pendingScene_.empty() || asyncLoad_ != nullptr; }
  // An asynchronous load is still reading its files: a caller that waits for it before the next
  // frame sees the switch come after the same number of frames on any machine.
  bool sceneBeingRead() const { return asyncLoad_ && asyncLoad_->reading(); }

  // --- Subsystems (physics, input, UI, rendering, audio) ------------------------------------
  // Owned by the engine and called in the order they were added; they outlive every scene object.
  Subsystem& AddSubsystem(std::unique_ptr<Subsystem> subsystem);
  // The first subsystem that is a T, or null.
  template <class T>
  T* FindSubsystem() const;
  // The engine's T, made with T(Engine&) on first use.
  template <class T>
  T& GetOrAddSubsystem();

  // --- Used by SceneObject and Component ---------------------------------------------------
  void Attach(SceneObject& object);
  void ReconcileTree(SceneObject& object);
  void ReconcileComponent(Component& component);
  void MarkOrderDirty() { orderDirty_ = true; }

 private:
  template <class Hook>
  void RunPhase(const std::vector<Component*>& order, Hook hook);
  template <class Call>
  void ForEachSubsystem(Call call);
  template <class T>
  static size_t SubsystemSlot();
  static size_t NextSubsystemSlot();
  void RebuildOrder();
  void AppendOrder(SceneObject& object);
  void RunPendingStarts();
  void QueueStart(Component& component);
  static bool LaterInOrder(const Component* a, const Component* b);
  void ProcessDeferredDestroys();
  void DestroyBatch(std::vector<Component*>& components, std::vector<SceneObject*>& objects);
  void ProcessSceneLoads();
  void EndSaveFrame();
  void SwitchTo(std::string name, std::vector<std::unique_ptr<SceneObject>> roots);
  SceneObject* WalkForTag(std::string_view tag) const;

  static Engine* current_;

  Clock clock_;
  RoutineScheduler routines_;
  SceneLoader loader_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Component*> order_;  // every component of the world, in scene order
  // Of those, the ones whose class overrides each frame hook, in the same order.
  std::vector<Component*> fixedUpdateOrder_;
  std::vector<Component*> updateOrder_;
  std::vector<Component*> lateUpdateOrder_;
  bool orderDirty_ = true;
  // Live components not started yet, a heap by scene order (see RunPendingStarts).
  std::vector<Component*> startQueue_;
  std::vector<Component*> startsDeferred_;
  std::vector<Component*> destroyComponents_;
  std::vector<SceneObject*> destroyObjects_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  mutable std::vector<void*> foundSubsystems_;  // by SubsystemSlot<T>(): the T found, or null
  // FindWithTag's answers (null included), good while SceneObject::treeStamp() stays this.
  mutable std::vector<std::pair<std::string, SceneObject*>> tagLookups_;
  mutable uint64_t tagLookupsStamp_ = 0;
  std::string activeScene_;
  uint64_t sceneSwitches_ = 0;
  std::string pendingScene_;
  std::shared_ptr<SceneLoadOperation> asyncLoad_;
};

template <class Visit>
void Engine::ForEachObject(Visit&& visit) const {
  struct Walker {
    Visit& visit;
    bool operator()(SceneObject& object) const {
      if (visit(object)) return true;
      for (size_t i = 0; i < object.childCount(); ++i) {
        if ((*this)(*object.child(i))) return true;
      }
      return false;
    }
  };
  Walker walk{visit};
  for (const auto& root : roots_) {
    if (walk(*root)) return;
  }
}

template <class T>
size_t Engine::SubsystemSlot() {
  static const size_t slot = NextSubsystemSlot();
  return slot;
}

// Subsystems only join until the engine goes, so the first T found stays the first T: it is
// kept, and a lookup (several per frame) reads it back.
template <class T>
T* Engine::FindSubsystem() const {
  const size_t slot = SubsystemSlot<T>();
  if (slot < foundSubsystems_.size() && foundSubsystems_[slot]) {
    return static_cast<T*>(foundSubsystems_[slot]);
  }
  for (const auto& subsystem : subsystems_) {
    if (auto* typed = dynamic_cast<T*>(subsystem.get())) {
      if (slot >= foundSubsystems_.size()) foundSubsystems_.resize(slot + 1, nullptr);
      foundSubsystems_[slot] = typed;
      return typed;
    }
  }
  return nullptr;
}

template <class T>
T& Engine::GetOrAddSubsystem() {
  if (T* found = FindSubsystem<T>()) return *found;
  return static_cast<T&>(AddSubsystem(std::make_unique<T>(*this)));
}

template <class T>
T* Engine::FindObjectOfType() const {
  T* found = nullptr;
  ForEachObject([&](SceneObject& object) {
    if (object.activeInHierarchy()) found = object.GetComponent<T>();
    return found != nullptr;
  });
  return found;
}
