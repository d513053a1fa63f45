/*
 * Registers the capsule's fields for scenes and reports its radius and full height unscaled; the
 * physics world scales them and takes off the caps.
 */
#include "platform/physics/CapsuleCollider.h"

namespace {

const ComponentRegistration<CapsuleCollider> registration("CapsuleCollider", [](auto& type) {
  ColliderFields(type);
  type.Field("radius", &CapsuleCollider::radius).Field("height", &CapsuleCollider::height);
});

}  // namespace

ColliderShape CapsuleCollider::shape() const {
  return {.kind = ColliderShape::Kind::Capsule, .radius = radius, .height = height};
}
