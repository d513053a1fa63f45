/*
 * Registers the box's fields for scenes and reports its size unscaled; the physics world applies
 * the object's scale.
 */
#include "platform/physics/BoxCollider.h"

namespace {

const ComponentRegistration<BoxCollider> registration("BoxCollider", [](auto& type) {
  ColliderFields(type);
  type.Field("size", &BoxCollider::size);
});

}  // namespace

ColliderShape BoxCollider::shape() const {
  return {.kind = ColliderShape::Kind::Box, .size = size};
}
