#pragma once

#include <array>
#include <glm/glm.hpp>

// An axis-aligned box in world space.
struct Bounds {
  glm::vec3 low{0.0f};
  glm::vec3 high{0.0f};

  // The box around this one carried by `matrix`.
  Bounds Transformed(const glm::mat4& matrix) const;
};

// The six planes of a view-projection's clip volume (a camera's view, the sun's shadow box),
// for throwing away what it cannot see.
class Frustum {
 public:
  explicit Frustum(const glm::mat4& viewProjection);

  // False only when the box lies wholly outside one of the planes.
  bool Sees(const Bounds& bounds) const;

 private:
  std::array<glm::vec4, 6> planes_;  // inside: dot(plane.xyz, p) + plane.w >= 0
};
