/*
 * Reduces the scene's solid colliders to flat outlines on the ground and tells whether a footprint
 * overlaps one. Of() walks the scene, and Add() files each outline's index in every grid square
 * its bounds cover. A query visits the squares under its own bounds, compares bounds first and
 * only then runs the exact shape test. Indexes stay valid as outlines are added, so those gathered
 * by Touching() can be handed to the second Blocks() to test just a few candidates.
 */
#include "platform/parking/LotMap.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"

namespace {

// Colliders wholly below this height are the ground; wholly above it, over the car's roof.
constexpr float kGroundTop = 0.05f;
constexpr float kRoof = 1.6f;
constexpr float kSquare = 4.0f;  // metres: the side of a grid square

// Rounds down rather than toward zero, so that -1 m falls in square -1 and does not share square 0
// with +1 m.
int32_t SquareOf(float metres) {
  return static_cast<int32_t>(std::floor(metres / kSquare));
}

glm::vec2 Across(glm::vec2 axis) {
  return {-axis.y, axis.x};
}

// Half the length of a rectangle's shadow on a unit direction.
float Shadow(const GroundOutline& box, glm::vec2 direction) {
  return box.half.x * std::abs(glm::dot(box.axis, direction)) +
         box.half.y * std::abs(glm::dot(Across(box.axis), direction));
}

// Separating axis test: two rectangles are apart exactly when their shadows on one of these four
// side directions do not meet. Edges that just touch count as overlapping.
bool BoxesOverlap(const GroundOutline& a, const GroundOutline& b) {
  const glm::vec2 gap = b.centre - a.centre;
  for (glm::vec2 direction : {a.axis, Across(a.axis), b.axis, Across(b.axis)}) {
    if (std::abs(glm::dot(gap, direction)) > Shadow(a, direction) + Shadow(b, direction)) {
      return false;
    }
  }
  return true;
}

// In the box's own axes the point nearest the disc's centre is a plain clamp. A centre inside the
// box clamps to itself, so the distance is 0 and they touch.
bool BoxTouchesDisc(const GroundOutline& box, const GroundOutline& disc) {
  const glm::vec2 gap = disc.centre - box.centre;
  const glm::vec2 local(glm::dot(gap, box.axis), glm::dot(gap, Across(box.axis)));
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
    // Box() turns this angle back into the collider's x axis as seen from above: an axis of (0, 0,
    // -1) gives atan2(1, 0), a quarter turn, and from that the direction {0, -1}.
    outline =
        GroundOutline::Box({centre.x, centre.z}, {half.x, half.z}, std::atan2(-xAxis.z, xAxis.x));
  } else {
    const float radius = shape.radius * std::max(scale.x, scale.z);
    halfHeight = shape.kind == ColliderShape::Kind::Capsule ? shape.height * scale.y * 0.5f
                                                            : shape.radius * scale.y;
    outline = GroundOutline::Disc({centre.x, centre.z}, radius);
  }
  // Heights are world y, with the ground taken to be at 0. A kerb reaching from 0 to 0.15 counts;
  // a beam whose underside is at 2 does not.
  return centre.y + halfHeight > kGroundTop && centre.y - halfHeight < kRoof;
}

void Collect(const SceneObject& object, const SceneObject& car, LotMap& map) {
  // Returning here also leaves out everything below the car or below an inactive object.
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

glm::vec2 GroundOutline::low() const {
  return centre - (high() - centre);
}

glm::vec2 GroundOutline::high() const {
  if (round) return centre + half.x;
  // Each half side adds its share along x and z. With half {2, 1} and axis {0, -1}, the extent is
  // {0, 2} + {1, 0} = {1, 2}.
  const glm::vec2 extent = glm::abs(axis) * half.x + glm::abs(Across(axis)) * half.y;
  return centre + extent;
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
  const auto index = static_cast<uint32_t>(outlines_.size());
  outlines_.push_back(outline);
  low_.push_back(outline.low());
  high_.push_back(outline.high());
  const glm::ivec2 low(SquareOf(low_.back().x), SquareOf(low_.back().y));
  const glm::ivec2 high(SquareOf(high_.back().x), SquareOf(high_.back().y));
  const glm::ivec2 last = first_ + glm::ivec2(across_, along_) - 1;
  // Before the first outline the grid has no meaningful origin, hence the index test. After that,
  // an outline that fits is filed without touching the others.
  if (index > 0 && glm::all(glm::greaterThanEqual(low, first_)) &&
      glm::all(glm::lessThanEqual(high, last))) {
    File(index);
    return;
  }
  // The grid grows to hold the new outline, and every outline is filed again.
  const glm::ivec2 from = index > 0 ? glm::min(first_, low) : low;
  const glm::ivec2 to = index > 0 ? glm::max(last, high) : high;
  first_ = from;
  across_ = to.x - from.x + 1;
  along_ = to.y - from.y + 1;
  // Every square is emptied because a new origin or row length changes which place in the vector a
  // square has.
  squares_.assign(static_cast<size_t>(across_) * static_cast<size_t>(along_), {});
  for (uint32_t i = 0; i <= index; ++i) File(i);
}

// The grid must already cover the outline's whole bounds, as Add() ensures, because SquareAt()
// gives null outside it and the result is used directly.
void LotMap::File(uint32_t index) {
  for (int32_t x = SquareOf(low_[index].x); x <= SquareOf(high_[index].x); ++x) {
    for (int32_t z = SquareOf(low_[index].y); z <= SquareOf(high_[index].y); ++z) {
      SquareAt(x, z)->push_back(index);
    }
  }
}

std::vector<uint32_t>* LotMap::SquareAt(int32_t x, int32_t z) {
  const int32_t i = x - first_.x, j = z - first_.y;
  if (i < 0 || j < 0 || i >= across_ || j >= along_) return nullptr;
  // Squares are stored row by row along x: with 5 across, i = 2 and j = 3 give 3 * 5 + 2 = 17.
  // AnyUnder() computes the same place itself, so the two must change together.
  return &squares_[static_cast<size_t>(j) * static_cast<size_t>(across_) + static_cast<size_t>(i)];
}

LotMap LotMap::Of(const Engine& engine, const SceneObject& car) {
  LotMap map;
  for (size_t i = 0; i < engine.rootCount(); ++i) Collect(*engine.root(i), car, map);
  return map;
}

template <class Visit>
bool LotMap::AnyUnder(glm::vec2 low, glm::vec2 high, Visit&& visit) const {
  // Clamping to the grid keeps the lookup below in range. A query wholly outside leaves a start
  // past its end, so nothing is visited.
  const int32_t x0 = std::max(SquareOf(low.x), first_.x);
  const int32_t x1 = std::min(SquareOf(high.x), first_.x + across_ - 1);
  const int32_t z0 = std::max(SquareOf(low.y), first_.y);
  const int32_t z1 = std::min(SquareOf(high.y), first_.y + along_ - 1);
  for (int32_t z = z0; z <= z1; ++z) {
    for (int32_t x = x0; x <= x1; ++x) {
      const size_t square = static_cast<size_t>(z - first_.y) * static_cast<size_t>(across_) +
                            static_cast<size_t>(x - first_.x);
      for (const uint32_t i : squares_[square]) {
        // An outline spanning several squares may be visited more than once, which is harmless for
        // a yes or no answer.
        if (visit(i)) return true;
      }
    }
  }
  return false;
}

// The caller passes the area's bounds so that they are worked out once per query, not once per
// outline.
bool LotMap::Touches(const GroundOutline& area, glm::vec2 low, glm::vec2 high, uint32_t i) const {
  const bool apart =
      glm::any(glm::lessThan(high, low_[i])) || glm::any(glm::lessThan(high_[i], low));
  return !apart && area.Overlaps(outlines_[i]);
}

namespace {

GroundOutline Grown(const GroundOutline& footprint, float margin) {
  GroundOutline grown = footprint;
  // Both halves grow alike, so a disc's half.x remains its radius. A box keeps its square corners:
  // with a margin of 0.3 each corner moves out by about 0.42.
  grown.half += glm::vec2(margin);
  return grown;
}

}  // namespace

bool LotMap::Blocks(const GroundOutline& footprint, float margin) const {
  const GroundOutline grown = Grown(footprint, margin);
  const glm::vec2 high = grown.high();
  const glm::vec2 low = grown.centre - (high - grown.centre);  // low(), without a second high()
  return AnyUnder(low, high, [&](uint32_t i) { return Touches(grown, low, high, i); });
}

// Skips the grid and tests the given indexes, which must come from this map. The answer equals the
// full search only if `among` holds every outline the grown footprint could touch.
bool LotMap::Blocks(const GroundOutline& footprint, float margin,
                    std::span<const uint32_t> among) const {
  const GroundOutline grown = Grown(footprint, margin);
  const glm::vec2 high = grown.high();
  const glm::vec2 low = grown.centre - (high - grown.centre);
  return std::any_of(among.begin(), among.end(),
                     [&](uint32_t i) { return Touches(grown, low, high, i); });
}

// Appends to `found`. Only the new part is sorted and freed of duplicates, so earlier entries keep
// their order and an outline already among them can appear again.
void LotMap::Touching(const GroundOutline& area, std::vector<uint32_t>& found) const {
  const size_t before = found.size();
  const glm::vec2 low = area.low(), high = area.high();
  AnyUnder(low, high, [&](uint32_t i) {
    if (Touches(area, low, high, i)) found.push_back(i);
    // Returning false keeps the search going, so that every touching outline is gathered.
    return false;
  });
  // An outline filed in several of the squares is found in each.
  std::sort(found.begin() + static_cast<std::ptrdiff_t>(before), found.end());
  found.erase(std::unique(found.begin() + static_cast<std::ptrdiff_t>(before), found.end()),
              found.end());
}
