#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentCast.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

class Engine;

// An object of a scene: a name, a tag, its own active flag, a place in the hierarchy, a
// transform and its components. It is active in the hierarchy when it and all its parents are.
class SceneObject : public Tracked {
 public:
  explicit SceneObject(std::string name = "Object");
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Showing runs the creation (first time only) and enabling hooks of the components below;
  // hiding runs their disabling hooks.
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  SceneObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  SceneObject* child(size_t index) const { return children_[index].get(); }
  SceneObject& AddChild(std::unique_ptr<SceneObject> child);
  // The descendant at a '/'-separated path of names, or null.
  SceneObject* Find(std::string_view path) const;
  // Names from the scene root down to this object, joined by '/'.
  std::string path() const;

  size_t componentCount() const { return components_.size(); }
  Component* component(size_t index) const { return components_[index].get(); }
  Component& AddComponent(std::unique_ptr<Component> component);
  template <class T>
  T& AddComponent() {
    auto component = std::make_unique<T>();
    static_cast<Component&>(*component).frameHooks_ = FrameHooksOf<T>();
    return static_cast<T&>(AddComponent(std::move(component)));
  }
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren() const;
  // The first T on this object or on the nearest parent that has one, active or not.
  template <class T>
  T* GetComponentInParent() const;
  // The first component of a registered type, as scene files name them.
  Component* GetComponent(const ComponentType* type) const;
  // Changes whenever a component joins the object or is to leave it, on a clock shared by every
  // object: what was looked up among its components holds while the stamp stays the same.
  uint64_t componentsStamp() const { return componentsStamp_; }
  // Changes whenever any object joins or leaves a tree, is shown or hidden, or is retagged, on a
  // clock shared by every object: what was looked up by tag holds while the stamp stays the same.
  static uint64_t treeStamp() { return treeClock_; }

  // The object at a '/'-separated path of names, the first name being one of `roots`.
  static SceneObject* FindAmong(const std::vector<std::unique_ptr<SceneObject>>& roots,
                                std::string_view path);

  // The engine owning this object, once it is part of the running world.
  Engine* world() const { return world_; }
  bool destroyPending() const { return destroyPending_; }
  bool survivesSceneLoad() const { return survivesSceneLoad_; }

 private:
  friend class Engine;

  void RefreshActiveInHierarchy();
  void ComponentsChanged();
  static void TreeChanged() { ++treeClock_; }

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  bool survivesSceneLoad_ = false;
  Transform transform_;
  SceneObject* parent_ = nullptr;
  Engine* world_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  uint64_t componentsStamp_ = 0;
  static inline uint64_t treeClock_ = 0;
};

// Shows or hides an object that a scene may leave unset.
inline void Show(const Ref<SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

template <class T>
T* SceneObject::GetComponent() const {
  static_assert(std::is_base_of_v<Component, T>);
  for (const auto& c : components_) {
    if (T* typed = ComponentCast<T>(c.get()); typed && !c->destroyPending()) return typed;
  }
  return nullptr;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* object = this; object; object = object->parent_) {
    if (T* found = object->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren() const {
  if (!activeInHierarchy_) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (const auto& child : children_) {
    if (T* found = child->GetComponentInChildren<T>()) return found;
  }
  return nullptr;
}
