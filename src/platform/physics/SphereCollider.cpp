/*
 * Registers the sphere collider with the shared collider fields plus its radius, and describes its
 * shape to the physics by kind and radius.
 */
#include "platform/physics/SphereCollider.h"

namespace {

const ComponentRegistration<SphereCollider> registration(
    "SphereCollider", "A sphere-shaped solid or trigger volume.", [](auto& type) {
      ColliderFields(type);
      type.Field("radius", &SphereCollider::radius, "The sphere's radius.");
    });

}  // namespace

ColliderShape SphereCollider::shape() const {
  return {.kind = ColliderShape::Kind::Sphere, .radius = radius};
}
