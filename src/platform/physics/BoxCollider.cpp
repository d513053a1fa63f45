/*
 * Registers the box collider with its size field and hands PhysicsWorld that size, still unscaled,
 * as full edge lengths.
 */
#include "platform/physics/BoxCollider.h"

namespace {

const ComponentRegistration<BoxCollider> registration(
    "BoxCollider", "A box-shaped solid or trigger volume.", [](auto& type) {
      ColliderFields(type);
      type.Field("size", &BoxCollider::size, "The box's size along the object's axes.");
    });

}  // namespace

ColliderShape BoxCollider::shape() const {
  return {.kind = ColliderShape::Kind::Box, .size = size};
}
