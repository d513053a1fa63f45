#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

class Engine;
class SceneObject;

// An outline on the ground: a rectangle turned about the vertical, or a disc.
struct GroundOutline {
  glm::vec2 centre{0.0f};  // world x and z
  glm::vec2 half{0.5f};    // half extents along `axis` and across it; a disc's radius in x
  glm::vec2 axis{1.0f, 0.0f};
  bool round = false;

  static GroundOutline Box(glm::vec2 centre, glm::vec2 half, float yaw);
  static GroundOutline Disc(glm::vec2 centre, float radius);
  // The corners of the upright rectangle that holds it.
  glm::vec2 low() const;
  glm::vec2 high() const;
  bool Overlaps(const GroundOutline& other) const;
};

// What a car cannot drive through on a lot, seen from above: every solid collider that stands
// between the ground and a car's roof. The outlines are filed by the squares of a coarse grid
// they cover, so a query looks only at those near it, however large the lot's scenery.
class LotMap {
 public:
  void Add(const GroundOutline& outline);
  // The solid colliders active in `engine`, but those of `car` and below it.
  static LotMap Of(const Engine& engine, const SceneObject& car);

  // Whether `footprint`, grown by `margin` on every side, touches an outline.
  bool Blocks(const GroundOutline& footprint, float margin = 0.0f) const;
  // The same, among the outlines `among` only: those an area round the grown footprint touches.
  bool Blocks(const GroundOutline& footprint, float margin, std::span<const uint32_t> among) const;
  // Adds to `found` the outlines that `area` touches, each once.
  void Touching(const GroundOutline& area, std::vector<uint32_t>& found) const;
  const std::vector<GroundOutline>& outlines() const { return outlines_; }

 private:
  void File(uint32_t index);
  // Whether outline `i` touches `area`, whose upright rectangle runs from `low` to `high`.
  bool Touches(const GroundOutline& area, glm::vec2 low, glm::vec2 high, uint32_t i) const;
  // Calls `visit` with each outline filed in the squares under the rectangle until it returns
  // true, and then returns true.
  template <class Visit>
  bool AnyUnder(glm::vec2 low, glm::vec2 high, Visit&& visit) const;
  std::vector<uint32_t>* SquareAt(int32_t x, int32_t z);

  std::vector<GroundOutline> outlines_;
  std::vector<glm::vec2> low_, high_;
  // Squares from `first_` on, `across_` by `along_`, each listing the outlines it meets.
  glm::ivec2 first_{0};
  int32_t across_ = 0;
  int32_t along_ = 0;
  std::vector<std::vector<uint32_t>> squares_;
};
