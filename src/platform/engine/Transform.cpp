/*
 * Computes world poses from local ones by walking up the parents on each query; no matrix is
 * cached, so the cost grows with depth. World setters convert their argument into the parent's
 * space and store only local values through Assign, which stamps the transform when the value
 * changed. Comparing stamps along the chain lets a child notice a parent's move without being
 * touched itself.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"

namespace {
constexpr glm::vec3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);
}

glm::quat Transform::FromEuler(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, kY) * glm::angleAxis(r.x, kX) * glm::angleAxis(r.z, kZ);
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
  // Inverse of FromEuler (rotation matrix R = Ry * Rx * Rz).
  const glm::mat3 m = glm::mat3_cast(q);
  // glm indexes columns first, and this element holds minus the sine of X. Rounding can push it
  // just past 1, where asin would give NaN.
  const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
  const float x = std::asin(sinX);
  float y = 0.0f, z = 0.0f;
  // Near 90 degrees of X, the Y and Z turns share one axis and only their combination can be
  // recovered, so Z stays 0 and Y takes the whole turn.
  if (std::abs(sinX) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
  }
  glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    // Brings angles into the 0 to 360 range: -90 reads as 270.
    if (degrees[i] < 0.0f) degrees[i] += 360.0f;
  }
  return degrees;
}

glm::vec3 Transform::localEulerAngles() const {
  return ToEuler(localRotation_);
}

void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
  Assign(localRotation_, FromEuler(degrees));
}

namespace {

// One counter serves all transforms, so stamps of different objects can be compared. The first
// move gets 1; 0 means not moved yet.
uint64_t& MoveClock() {
  static uint64_t clock = 0;
  return clock;
}

}  // namespace

void Transform::Moved() {
  movedAt_ = ++MoveClock();
}

uint64_t Transform::worldMovedAt() const {
  uint64_t latest = movedAt_;
  // The newest stamp on the way to the root wins: a child stamped 5 under a parent stamped 9 gives
  // 9.
  for (const Transform* t = parentTransform(); t; t = t->parentTransform()) {
    latest = std::max(latest, t->movedAt_);
  }
  return latest;
}

const Transform* Transform::parentTransform() const {
  const SceneObject* parent = owner_.parent();
  return parent ? &parent->transform() : nullptr;
}

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 local = glm::mat4_cast(localRotation_);
  // Scaling the rotation's columns makes a point scale first, then rotate, then move by the local
  // position.
  local[0] *= localScale_.x;
  local[1] *= localScale_.y;
  local[2] *= localScale_.z;
  local[3] = glm::vec4(localPosition_, 1.0f);
  const Transform* parent = parentTransform();
  return parent ? parent->localToWorldMatrix() * local : local;
}

glm::vec3 Transform::position() const {
  const Transform* parent = parentTransform();
  return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::rotation() const {
  const Transform* parent = parentTransform();
  return parent ? parent->rotation() * localRotation_ : localRotation_;
}

glm::vec3 Transform::lossyScale() const {
  const Transform* parent = parentTransform();
  // Multiplies per axis and ignores the rotations between levels, so under a turned, unevenly
  // scaled parent it can differ from the scale in the matrix.
  return parent ? parent->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const glm::vec3& world) {
  const Transform* parent = parentTransform();
  // Inverts the parent's full matrix, which needs a non-zero scale on each axis up the chain.
  Assign(localPosition_, parent ? parent->InverseTransformPoint(world) : world);
}

void Transform::setRotation(const glm::quat& world) {
  const Transform* parent = parentTransform();
  // World is parent times local, so the parent's inverse goes on the left. Normalizing keeps
  // rounding from building up in the stored rotation.
  Assign(localRotation_, glm::normalize(parent ? glm::inverse(parent->rotation()) * world : world));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1.0f));
}
