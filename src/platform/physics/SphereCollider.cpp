/*
 * Describes a sphere of `radius` to the physics, and registers that field after the shared
 * collider fields.
 */
#include "platform/physics/SphereCollider.h"

namespace {

const ComponentRegistration<SphereCollider> registration("SphereCollider", [](auto& type) {
  ColliderFields(type);
  type.Field("radius", &SphereCollider::radius);
});

}  // namespace

ColliderShape SphereCollider::shape() const {
  return {.kind = ColliderShape::Kind::Sphere, .radius = radius};
}
