/*
 * Reduces a scene's solid colliders to flat outlines on the ground and tests a car's footprint
 * against them. LotMap::Of walks the object tree once, and Collect adds each collider that Outline
 * finds within the height band. Blocks then rules out distant outlines by their circles and leaves
 * the rest to Overlaps, which picks a test by the two shapes. The map is a snapshot: colliders
 * that move later need a new one.
 */
#include "platform/vehicle/LotMap.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"

namespace {

// Colliders wholly below this height are the ground; wholly above it, over the car's roof.
constexpr float kGroundTop = 0.05f;
constexpr float kRoof = 1.6f;

glm::vec2 Across(glm::vec2 axis) {
  return {-axis.y, axis.x};
}

// Half the length of a rectangle's shadow on a unit direction.
float Shadow(const GroundOutline& box, glm::vec2 direction) {
  return box.half.x * std::abs(glm::dot(box.axis, direction)) +
         box.half.y * std::abs(glm::dot(Across(box.axis), direction));
}

bool BoxesOverlap(const GroundOutline& a, const GroundOutline& b) {
  const glm::vec2 gap = b.centre - a.centre;
  // Two rectangles are apart exactly when their shadows on one of these four side directions are
  // apart. With half lengths of 1 and 1 along a direction and centres 3 apart on it, 3 > 2 settles
  // it; touching edges count as overlap.
  for (glm::vec2 direction : {a.axis, Across(a.axis), b.axis, Across(b.axis)}) {
    if (std::abs(glm::dot(gap, direction)) > Shadow(a, direction) + Shadow(b, direction)) {
      return false;
    }
  }
  return true;
}

bool BoxTouchesDisc(const GroundOutline& box, const GroundOutline& disc) {
  const glm::vec2 gap = disc.centre - box.centre;
  const glm::vec2 local(glm::dot(gap, box.axis), glm::dot(gap, Across(box.axis)));
  // Clamping the disc's centre, in the box's own axes, gives the box's nearest point to it. For
  // half (2, 1) and local (5, 5) that is (2, 1), at distance 5; a centre inside the box gives
  // distance 0.
  const glm::vec2 nearest = glm::clamp(local, -box.half, box.half);
  return glm::length(local - nearest) <= disc.half.x;
}

// The outline of one collider, when it stands in a car's way.
bool Outline(const Collider& collider, GroundOutline& outline) {
  const ColliderShape shape = collider.shape();
  const Transform& t = collider.transform();
  const glm::vec3 scale = glm::abs(t.lossyScale());
  const glm::vec3 centre = t.TransformPoint(collider.center);
  const glm::vec3 xAxis = t.rotation() * glm::vec3(1, 0, 0);
  float halfHeight = 0.0f;
  if (shape.kind == ColliderShape::Kind::Box) {
    const glm::vec3 half = shape.size * scale * 0.5f;
    halfHeight = half.y;
    // The minus on z undoes the one in Box: an x axis pointing along -z gives atan2(1, 0), a
    // quarter turn, which Box maps back to (0, -1).
    outline =
        GroundOutline::Box({centre.x, centre.z}, {half.x, half.z}, std::atan2(-xAxis.z, xAxis.x));
  } else {
    const float radius = shape.radius * std::max(scale.x, scale.z);
    halfHeight = shape.kind == ColliderShape::Kind::Capsule ? shape.height * scale.y * 0.5f
                                                            : shape.radius * scale.y;
    outline = GroundOutline::Disc({centre.x, centre.z}, radius);
  }
  // A top at 0.04 is left out as ground, while a beam whose underside is at 1.5 still counts.
  // Heights are world heights.
  return centre.y + halfHeight > kGroundTop && centre.y - halfHeight < kRoof;
}

void Collect(const SceneObject& object, const SceneObject& car, LotMap& map) {
  // Returning here skips the whole subtree, so the car's own colliders never block it.
  if (&object == &car || !object.activeInHierarchy()) return;
  for (size_t i = 0; i < object.componentCount(); ++i) {
    const auto* collider = dynamic_cast<const Collider*>(object.component(i));
    GroundOutline outline;
    if (collider && collider->enabled() && !collider->isTrigger && Outline(*collider, outline)) {
      map.Add(outline);
    }
  }
  for (size_t i = 0; i < object.childCount(); ++i) Collect(*object.child(i), car, map);
}

}  // namespace

GroundOutline GroundOutline::Box(glm::vec2 centre, glm::vec2 half, float yaw) {
  // yaw turns +x toward -z, as a turn about the vertical does in the world.
  return {centre, half, {std::cos(yaw), -std::sin(yaw)}, false};
}

GroundOutline GroundOutline::Disc(glm::vec2 centre, float radius) {
  return {centre, {radius, radius}, {1.0f, 0.0f}, true};
}

float GroundOutline::reach() const {
  return round ? half.x : glm::length(half);
}

bool GroundOutline::Overlaps(const GroundOutline& other) const {
  if (round && other.round) {
    return glm::length(other.centre - centre) <= half.x + other.half.x;
  }
  if (round) return BoxTouchesDisc(other, *this);
  if (other.round) return BoxTouchesDisc(*this, other);
  return BoxesOverlap(*this, other);
}

void LotMap::Add(const GroundOutline& outline) {
  outlines_.push_back(outline);
  // Kept in step with outlines_, as Blocks reads both by the same index.
  reach_.push_back(outline.reach());
}

LotMap LotMap::Of(const Engine& engine, const SceneObject& car) {
  LotMap map;
  for (size_t i = 0; i < engine.rootCount(); ++i) Collect(*engine.root(i), car, map);
  return map;
}

bool LotMap::Blocks(const GroundOutline& footprint, float margin) const {
  GroundOutline grown = footprint;
  grown.half += glm::vec2(margin);
  const float reach = grown.reach();
  for (size_t i = 0; i < outlines_.size(); ++i) {
    const glm::vec2 gap = outlines_[i].centre - grown.centre;
    const float near = reach + reach_[i];
    // Compares squares to spare a root: reaches of 2 and 1 rule out centres more than 3 apart,
    // where the squared gap exceeds 9.
    if (glm::dot(gap, gap) > near * near) continue;
    if (grown.Overlaps(outlines_[i])) return true;
  }
  return false;
}
