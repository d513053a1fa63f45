#pragma once

#include <glm/glm.hpp>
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
  // The radius of a circle about the centre that holds it.
  float reach() const;
  bool Overlaps(const GroundOutline& other) const;
};

// What a car cannot drive through on a lot, seen from above: every solid collider that stands
// between the ground and a car's roof.
class LotMap {
 public:
  void Add(const GroundOutline& outline);
  // The solid colliders active in `engine`, but those of `car` and below it.
  static LotMap Of(const Engine& engine, const SceneObject& car);

  // Whether `footprint`, grown by `margin` on every side, touches an outline.
  bool Blocks(const GroundOutline& footprint, float margin = 0.0f) const;
  const std::vector<GroundOutline>& outlines() const { return outlines_; }

 private:
  std::vector<GroundOutline> outlines_;
  std::vector<float> reach_;
};
