#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent. Y is up and an object
// faces +Z. Euler angles are degrees, applied Z first, then X, then Y.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& p) { Assign(localPosition_, p); }
  void setLocalRotation(const glm::quat& r) { Assign(localRotation_, glm::normalize(r)); }
  void setLocalScale(const glm::vec3& s) { Assign(localScale_, s); }
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(const glm::vec3& degrees);

  // World-space queries and setters, through the parent chain.
  glm::mat4 localToWorldMatrix() const;
  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  void setPosition(const glm::vec3& world);
  void setRotation(const glm::quat& world);

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

  static glm::quat FromEuler(const glm::vec3& degrees);
  static glm::vec3 ToEuler(const glm::quat& rotation);

  // When the object last moved in the world (its own transform, a parent's or a new parent), on
  // a clock that only runs forward and is shared by every transform: whoever keeps something
  // derived from the world pose (bounds, colliders) refreshes it only when this passed its mark.
  uint64_t worldMovedAt() const;
  // Marks a move that the setters do not see (a new parent).
  void Moved();

 private:
  const Transform* parentTransform() const;
  template <class T>
  void Assign(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Moved();
  }

  SceneObject& owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  uint64_t movedAt_ = 0;
};
