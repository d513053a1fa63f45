#include "platform/render/Frustum.h"

Bounds Bounds::Transformed(const glm::mat4& matrix) const {
  // The centre moves with the matrix; the half extents spread by its absolute values.
  const glm::vec3 centre = (low + high) * 0.5f;
  const glm::vec3 half = (high - low) * 0.5f;
  const glm::vec3 movedCentre = glm::vec3(matrix * glm::vec4(centre, 1.0f));
  glm::vec3 spread(0.0f);
  for (int axis = 0; axis < 3; ++axis) spread += glm::abs(glm::vec3(matrix[axis])) * half[axis];
  return {movedCentre - spread, movedCentre + spread};
}

Frustum::Frustum(const glm::mat4& m) {
  // Rows of the matrix (GLM keeps columns): clip-space -w <= x, y, z <= w.
  const glm::vec4 x(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 y(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 z(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 w(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes_ = {w + x, w - x, w + y, w - y, w + z, w - z};
}

bool Frustum::Sees(const Bounds& bounds) const {
  for (const glm::vec4& plane : planes_) {
    // The corner farthest along the plane's normal.
    const glm::vec3 corner(plane.x >= 0.0f ? bounds.high.x : bounds.low.x,
                           plane.y >= 0.0f ? bounds.high.y : bounds.low.y,
                           plane.z >= 0.0f ? bounds.high.z : bounds.low.z);
    if (glm::dot(glm::vec3(plane), corner) + plane.w < 0.0f) return false;
  }
  return true;
}
