/*
 * Keeps the tree of objects and components consistent while it is edited. Each object owns its
 * children and components, and `parent_` is a plain pointer back up. An edit settles links, active
 * flags and stamps first; only when the object already belongs to a world is the engine told, so
 * it meets the finished state. Lookups by path or type walk the same lists and take the first
 * match.
 */
#include "platform/engine/SceneObject.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(*this) {
  ComponentsChanged();
}

void SceneObject::ComponentsChanged() {
  // One counter for all objects, raised before it is read: two changes never share a stamp, and 0
  // is never handed out.
  static uint64_t clock = 0;
  componentsStamp_ = ++clock;
}

SceneObject::~SceneObject() {
  TreeChanged();
  // Components go before children, mirroring how they were built.
  components_.clear();
  children_.clear();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  if (world_) world_->ReconcileTree(*this);
}

void SceneObject::setTag(std::string tag) {
  tag_ = std::move(tag);
  TreeChanged();
}

void SceneObject::RefreshActiveInHierarchy() {
  TreeChanged();
  // Reads the parent's flag, so a parent must be settled before its children; the recursion below
  // keeps that order.
  activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  for (auto& child : children_) child->RefreshActiveInHierarchy();
}

SceneObject& SceneObject::AddChild(std::unique_ptr<SceneObject> child) {
  SceneObject& added = *child;
  added.parent_ = this;
  added.transform_.Moved();
  children_.push_back(std::move(child));
  // Needs `parent_` from above, and must come before the engine reconciles the subtree by its
  // active flags.
  added.RefreshActiveInHierarchy();
  if (world_) {
    world_->Attach(added);
    world_->ReconcileTree(added);
  }
  return added;
}

// An empty path gives this object itself.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty() && at) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const SceneObject* next = nullptr;
    for (const auto& child : at->children_) {
      // The first child of a name is final: with two children "Bay", "Bay/Marking" searches only
      // the first.
      if (child->name_ == name) {
        next = child.get();
        break;
      }
    }
    at = next;
  }
  return const_cast<SceneObject*>(at);
}

SceneObject* SceneObject::FindAmong(const std::vector<std::unique_ptr<SceneObject>>& roots,
                                    std::string_view path) {
  const size_t slash = path.find('/');
  for (const auto& root : roots) {
    if (root->name_ != path.substr(0, slash) || root->destroyPending_) continue;
    if (slash == std::string_view::npos) return root.get();
    // A miss below one root moves on to the next root of the same name.
    if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

Component* SceneObject::GetComponent(const ComponentType* type) const {
  for (const auto& c : components_) {
    if (c->type() == type && !c->destroyPending()) return c.get();
  }
  return nullptr;
}

std::string SceneObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
  Component& added = *component;
  added.owner_ = this;
  added.classId();  // numbered while it is whole, before any lookup
  if (!added.type_) added.type_ = ComponentRegistry::Instance().FindByClass(typeid(added));
  components_.push_back(std::move(component));
  ComponentsChanged();
  if (world_) {
    world_->MarkOrderDirty();
    world_->ReconcileComponent(added);
  }
  return added;
}
