#include "platform/engine/SceneObject.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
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

void SceneObject::RefreshActiveInHierarchy() {
  activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  for (auto& child : children_) child->RefreshActiveInHierarchy();
}

SceneObject& SceneObject::AddChild(std::unique_ptr<SceneObject> child) {
  SceneObject& added = *child;
  added.parent_ = this;
  children_.push_back(std::move(child));
  added.RefreshActiveInHierarchy();
  if (world_) {
    world_->Attach(added);
    world_->ReconcileTree(added);
  }
  return added;
}

SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty() && at) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const SceneObject* next = nullptr;
    for (const auto& child : at->children_) {
      if (child->name_ == name) {
        next = child.get();
        break;
      }
    }
    at = next;
  }
  return const_cast<SceneObject*>(at);
}

std::string SceneObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
  Component& added = *component;
  added.owner_ = this;
  if (!added.type_) added.type_ = ComponentRegistry::Instance().FindByClass(typeid(added));
  components_.push_back(std::move(component));
  if (world_) {
    world_->MarkOrderDirty();
    world_->ReconcileComponent(added);
  }
  return added;
}
