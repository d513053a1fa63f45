#include "platform/engine/Engine.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneSetup.h"

Engine* Engine::current_ = nullptr;

namespace {

// A fault in one component's hook is logged and the frame goes on, so that one bad component
// cannot take the player's session (and unsaved progress) down with it.
template <class Call>
void Guarded(Component& component, const char* hook, Call&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Log::Write(std::string(component.typeName()) + "." + hook + ": " + e.what());
  }
}

// Objects per frame that an asynchronous load builds before it lets the frame finish.
constexpr size_t kAsyncBuildBudget = 256;

}  // namespace

Engine::Engine(std::filesystem::path assetsDir) : routines_(clock_), loader_(std::move(assetsDir)) {
  current_ = this;
}

Engine::~Engine() {
  for (auto& root : roots_) Destroy(root.get());
  ProcessDeferredDestroys();
  routines_.StopAll();
  // Last in, first out: a later subsystem may use an earlier one.
  while (!subsystems_.empty()) {
    foundSubsystems_.clear();
    subsystems_.pop_back();
  }
  foundSubsystems_.clear();
  if (current_ == this) current_ = nullptr;
}

void Engine::Tick(double realSeconds) {
  clock_.BeginFrame(realSeconds);
  ForEachSubsystem([](Subsystem& s) { s.PollInput(); });
  ForEachSubsystem([](Subsystem& s) { s.CompleteAsyncWork(); });
  RunPendingStarts();
  clock_.RunFixedSteps([this] {
    RunPhase(fixedUpdateOrder_,
             [](Component& c) { Guarded(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
    ForEachSubsystem([this](Subsystem& s) { s.StepPhysics(clock_.fixedDeltaTime); });
  });
  ForEachSubsystem([](Subsystem& s) { s.DispatchPointerEvents(); });
  RunPhase(updateOrder_, [](Component& c) { Guarded(c, "Update", [&] { c.Update(); }); });
  routines_.ResumeFrameWaits();
  RunPhase(lateUpdateOrder_,
           [](Component& c) { Guarded(c, "LateUpdate", [&] { c.LateUpdate(); }); });
  ForEachSubsystem([](Subsystem& s) { s.Render(); });
  routines_.ResumeEndOfFrameWaits();
  ProcessDeferredDestroys();
  EndSaveFrame();
  ProcessSceneLoads();
}

// A save read only now (it could not be read at first): the scene on show was built without the
// player's values, and decided nothing on them; it starts again on them.
void Engine::EndSaveFrame() {
  Prefs* prefs = Prefs::Current();
  if (!prefs) return;
  const bool wasRead = prefs->WasRead();
  prefs->EndFrame();
  if (!wasRead && prefs->WasRead() && pendingScene_.empty() && !asyncLoad_) {
    LoadScene(activeScene_);
  }
}

template <class Call>
void Engine::ForEachSubsystem(Call call) {
  // By index: a subsystem's work may make another on first use (a widget showing a sound).
  for (size_t i = 0; i < subsystems_.size(); ++i) call(*subsystems_[i]);
}

template <class Hook>
void Engine::RunPhase(const std::vector<Component*>& order, Hook hook) {
  if (orderDirty_) RebuildOrder();
  // Components added during the phase join the order at the next phase.
  const size_t count = order.size();
  for (size_t i = 0; i < count; ++i) {
    Component& c = *order[i];
    if (c.live_ && c.started_) hook(c);
  }
}

void Engine::RebuildOrder() {
  order_.clear();
  for (auto& root : roots_) AppendOrder(*root);
  fixedUpdateOrder_.clear();
  updateOrder_.clear();
  lateUpdateOrder_.clear();
  for (size_t i = 0; i < order_.size(); ++i) {
    Component* c = order_[i];
    c->orderIndex_ = static_cast<uint32_t>(i);
    if (c->frameHooks_ & Component::kFixedUpdate) fixedUpdateOrder_.push_back(c);
    if (c->frameHooks_ & Component::kUpdate) updateOrder_.push_back(c);
    if (c->frameHooks_ & Component::kLateUpdate) lateUpdateOrder_.push_back(c);
  }
  orderDirty_ = false;
}

void Engine::AppendOrder(SceneObject& top) {
  // Depth-first in file order with a stack of its own, children pushed last first.
  std::vector<SceneObject*> stack{&top};
  while (!stack.empty()) {
    SceneObject& object = *stack.back();
    stack.pop_back();
    for (auto& c : object.components_) order_.push_back(c.get());
    for (auto child = object.children_.rbegin(); child != object.children_.rend(); ++child) {
      stack.push_back(child->get());
    }
  }
}

// The heap's top is the earliest in scene order.
bool Engine::LaterInOrder(const Component* a, const Component* b) {
  return a->orderIndex_ > b->orderIndex_;
}

// Starts what is live and not started, in scene order, as one walk of the order would: a
// component that goes live during the walk starts in it when it comes later in the order; one
// earlier in the order, or new since the order was built, starts next frame.
void Engine::RunPendingStarts() {
  if (orderDirty_) RebuildOrder();
  std::make_heap(startQueue_.begin(), startQueue_.end(), LaterInOrder);
  uint32_t reached = 0;
  while (!startQueue_.empty()) {
    std::pop_heap(startQueue_.begin(), startQueue_.end(), LaterInOrder);
    Component& c = *startQueue_.back();
    startQueue_.pop_back();
    if (c.orderIndex_ == UINT32_MAX || c.orderIndex_ < reached) {
      startsDeferred_.push_back(&c);
      continue;
    }
    c.startQueued_ = false;
    reached = c.orderIndex_;
    if (c.live_ && !c.started_) {
      c.started_ = true;
      Guarded(c, "Start", [&] { c.Start(); });
    }
  }
  startQueue_.swap(startsDeferred_);
}

void Engine::QueueStart(Component& component) {
  if (component.started_ || component.startQueued_) return;
  component.startQueued_ = true;
  startQueue_.push_back(&component);
  std::push_heap(startQueue_.begin(), startQueue_.end(), LaterInOrder);
}

SceneObject& Engine::AddRoot(std::unique_ptr<SceneObject> root) {
  SceneObject& added = *root;
  added.parent_ = nullptr;
  added.transform_.Moved();
  added.RefreshActiveInHierarchy();
  roots_.push_back(std::move(root));
  Attach(added);
  ReconcileTree(added);
  return added;
}

void Engine::Attach(SceneObject& object) {
  object.world_ = this;
  for (auto& child : object.children_) Attach(*child);
  orderDirty_ = true;
}

void Engine::ReconcileTree(SceneObject& object) {
  // Indexes: hooks may add components or children while we walk.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    ReconcileComponent(*object.components_[i]);
  }
  for (size_t i = 0; i < object.children_.size(); ++i) ReconcileTree(*object.children_[i]);
}

void Engine::ReconcileComponent(Component& c) {
  const SceneObject& owner = *c.owner_;
  if (c.destroyPending_) return;
  if (owner.activeInHierarchy_ && !c.awoken_) {
    c.awoken_ = true;
    Guarded(c, "Awake", [&] { c.Awake(); });
  }
  // Awake may have hidden its own object or disabled itself: read the flags again.
  const bool shouldLive = c.awoken_ && c.enabled_ && owner.activeInHierarchy_ && !c.destroyPending_;
  if (shouldLive && !c.live_) {
    c.live_ = true;
    QueueStart(c);
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
  } else if (!shouldLive && c.live_) {
    c.live_ = false;
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

void Engine::Destroy(SceneObject* object) {
  if (!object || object->destroyPending_) return;
  destroyObjects_.push_back(object);
}

void Engine::Destroy(Component* component) {
  if (!component || component->destroyPending_) return;
  component->destroyPending_ = true;
  component->owner_->ComponentsChanged();
  destroyComponents_.push_back(component);
}

void Engine::DontDestroyOnLoad(SceneObject* object) {
  if (!object) return;
  while (object->parent_) object = object->parent_;
  object->survivesSceneLoad_ = true;
}

namespace {

// Removes every object marked as going from a list of siblings, in one pass.
void UnlinkMarked(std::vector<std::unique_ptr<SceneObject>>& siblings) {
  std::erase_if(siblings,
                [](const std::unique_ptr<SceneObject>& p) { return p->destroyPending(); });
}

}  // namespace

void Engine::ProcessDeferredDestroys() {
  // Destroy hooks may destroy more; keep going until nothing is left.
  while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
    std::vector<Component*> components = std::move(destroyComponents_);
    std::vector<SceneObject*> objects = std::move(destroyObjects_);
    destroyComponents_.clear();
    destroyObjects_.clear();
    DestroyBatch(components, objects);
  }
}

void Engine::DestroyBatch(std::vector<Component*>& components, std::vector<SceneObject*>& objects) {
  // Marks each subtree as going and gathers the components not yet on their way.
  std::vector<SceneObject*> stack;
  for (SceneObject* object : objects) {
    if (!object->destroyPending_) stack.push_back(object);
    while (!stack.empty()) {
      SceneObject& o = *stack.back();
      stack.pop_back();
      o.destroyPending_ = true;
      for (auto& c : o.components_) {
        if (!c->destroyPending_) components.push_back(c.get());
      }
      for (auto& child : o.children_) stack.push_back(child.get());
    }
  }
  for (Component* c : components) {
    c->destroyPending_ = true;
    if (c->live_) {
      c->live_ = false;
      Guarded(*c, "OnDisable", [&] { c->OnDisable(); });
    }
  }
  for (Component* c : components) {
    if (c->awoken_) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
  }
  routines_.StopRoutinesOfDestroyedOwners();
  std::erase_if(startQueue_, [](const Component* c) { return c->destroyPending_; });

  for (Component* c : components) {
    if (c->owner_->destroyPending_) continue;  // goes with its object below
    auto& list = c->owner_->components_;
    c->owner_->ComponentsChanged();
    std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
  // Only the topmost objects are unlinked; their subtrees go with them. Each list of siblings is
  // swept once, however many of its members go, so tearing down a scene stays linear. Decide
  // before unlinking anything, since unlinking frees the descendants.
  std::vector<SceneObject*> parents;
  bool fromRoots = false;
  for (SceneObject* object : objects) {
    SceneObject* parent = object->parent_;
    if (!parent) {
      fromRoots = true;
    } else if (!parent->destroyPending_) {
      parents.push_back(parent);
    }
  }
  std::sort(parents.begin(), parents.end());
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
  for (SceneObject* parent : parents) UnlinkMarked(parent->children_);
  if (fromRoots) UnlinkMarked(roots_);
  orderDirty_ = true;
}

SceneObject* Engine::Find(std::string_view path) const {
  return SceneObject::FindAmong(roots_, path);
}

SceneObject* Engine::FindWithTag(std::string_view tag) const {
  // Every obstacle of a scene asks for the same few tags as it starts: one walk answers them all
  // while nothing is added, removed, shown, hidden or retagged.
  if (tagLookupsStamp_ != SceneObject::treeStamp()) {
    tagLookups_.clear();
    tagLookupsStamp_ = SceneObject::treeStamp();
  }
  for (const auto& [known, object] : tagLookups_) {
    if (known == tag) return object;
  }
  SceneObject* found = WalkForTag(tag);
  tagLookups_.emplace_back(std::string(tag), found);
  return found;
}

SceneObject* Engine::WalkForTag(std::string_view tag) const {
  SceneObject* found = nullptr;
  ForEachObject([&](SceneObject& object) {
    if (object.activeInHierarchy() && object.CompareTag(tag)) found = &object;
    return found != nullptr;
  });
  return found;
}

std::vector<SceneObject*> Engine::FindObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> found;
  ForEachObject([&](SceneObject& object) {
    if (object.activeInHierarchy() && object.CompareTag(tag)) found.push_back(&object);
    return false;
  });
  return found;
}

size_t Engine::NextSubsystemSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

Subsystem& Engine::AddSubsystem(std::unique_ptr<Subsystem> subsystem) {
  subsystems_.push_back(std::move(subsystem));
  return *subsystems_.back();
}

bool Engine::LoadSceneNow(std::string_view name) {
  SceneLoader::Result result = loader_.Load(name);
  if (!result.error.empty()) {
    Log::Write(result.error);
    return false;
  }
  SwitchTo(std::string(name), std::move(result.roots));
  return true;
}

void Engine::LoadScene(std::string_view name) {
  pendingScene_ = name;
  asyncLoad_.reset();
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(std::string_view name) {
  pendingScene_.clear();
  asyncLoad_ = std::make_shared<SceneLoadOperation>(loader_, name);
  return asyncLoad_;
}

void Engine::ProcessSceneLoads() {
  if (!pendingScene_.empty()) {
    const std::string name = std::exchange(pendingScene_, {});
    LoadSceneNow(name);
    return;
  }
  if (!asyncLoad_) return;
  SceneLoadOperation& op = *asyncLoad_;
  op.Step(kAsyncBuildBudget);
  if (!op.error().empty()) {
    Log::Write(op.error());
    asyncLoad_.reset();
    return;
  }
  if (!op.readyToActivate()) return;
  std::shared_ptr<SceneLoadOperation> finished = std::move(asyncLoad_);
  SwitchTo(finished->sceneName(), finished->TakeRoots());
  finished->MarkActivated();
}

void Engine::SwitchTo(std::string name, std::vector<std::unique_ptr<SceneObject>> roots) {
  for (auto& root : roots_) {
    if (!root->survivesSceneLoad_) Destroy(root.get());
  }
  ProcessDeferredDestroys();
  scene_setup::RunAll();
  activeScene_ = std::move(name);
  ++sceneSwitches_;
  const size_t first = roots_.size();
  for (auto& root : roots) {
    root->RefreshActiveInHierarchy();
    roots_.push_back(std::move(root));
  }
  // Attach everything before any hook runs, so that creation hooks can reach the whole scene.
  for (size_t i = first; i < roots_.size(); ++i) Attach(*roots_[i]);
  for (size_t i = first; i < roots_.size(); ++i) ReconcileTree(*roots_[i]);
  if (Prefs* prefs = Prefs::Current()) prefs->Flush();
}
