#include "platform/render/ShadowBox.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace {

struct Sphere {
  float centre;  // metres ahead of the eye
  float radius;
};

// The smallest sphere on the view axis around the view between `near` and `far`: it reaches the
// corners of both ends (or only the far end's, when that is wider than the whole depth).
Sphere AroundView(float tanHalfHeight, float aspect, float near, float far) {
  const float nearCorner2 = near * near * tanHalfHeight * tanHalfHeight * (1.0f + aspect * aspect);
  const float farCorner2 = far * far * tanHalfHeight * tanHalfHeight * (1.0f + aspect * aspect);
  const float centre = std::clamp(
      (far * far - near * near + farCorner2 - nearCorner2) / (2.0f * (far - near)), near, far);
  return {centre, std::sqrt((far - centre) * (far - centre) + farCorner2)};
}

}  // namespace

ShadowBox ShadowBox::Fit(const glm::vec3& sunDirection, const View& view, int32_t mapSize) {
  const glm::vec3 sun = glm::normalize(sunDirection);
  const float far = std::max(view.reach, view.nearPlane + 1.0f);
  const Sphere sphere =
      AroundView(std::tan(glm::radians(view.fieldOfView) * 0.5f), view.aspect, view.nearPlane, far);
  // Whole metres: the box keeps its size while the view's shape wavers.
  const float radius = std::ceil(sphere.radius);
  const glm::vec3 up = std::abs(sun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 sunView = glm::lookAt(glm::vec3(0.0f), sun, up);
  glm::vec3 centre = glm::vec3(sunView * glm::vec4(view.eye + view.forward * sphere.centre, 1.0f));
  ShadowBox box;
  box.texelMetres = 2.0f * radius / static_cast<float>(std::max(mapSize, 1));
  // Whole texels, depth too, so that a camera trembling in place keeps the very same box (and
  // the renderer its shadow map). Snapping moves the box away from the sun by less than a
  // texel, which the casters' reach towards the sun more than covers.
  centre = glm::floor(centre / box.texelMetres) * box.texelMetres;
  // The sun's view looks down -z: nearer the sun is larger z.
  const float nearest = -centre.z - radius - kCasterReach;
  const float farthest = -centre.z + radius;
  box.depthMetres = farthest - nearest;
  box.viewProjection = glm::ortho(centre.x - radius, centre.x + radius, centre.y - radius,
                                  centre.y + radius, nearest, farthest) *
                       sunView;
  return box;
}
