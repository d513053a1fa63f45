/*
 * Registers the capsule collider with its radius and height and hands both, unscaled, to
 * PhysicsWorld, which applies the object's scale and subtracts the caps from the height.
 */
#include "platform/physics/CapsuleCollider.h"

namespace {

const ComponentRegistration<CapsuleCollider> registration(
    "CapsuleCollider", "An upright capsule-shaped solid or trigger volume.", [](auto& type) {
      ColliderFields(type);
      type.Field("radius", &CapsuleCollider::radius, "The capsule's radius.")
          .Field("height", &CapsuleCollider::height, "The capsule's height, caps included.");
    });

}  // namespace

ColliderShape CapsuleCollider::shape() const {
  return {.kind = ColliderShape::Kind::Capsule, .radius = radius, .height = height};
}
