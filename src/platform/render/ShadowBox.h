#pragma once

#include <cstdint>
#include <glm/glm.hpp>

// The sun's view that the shadow map is drawn from. It holds the part of the camera's view that
// shadows reach (from the near plane to `reach` metres ahead) as a sphere, so that turning the
// camera never resizes it, and it moves in whole texels of the map, so that shadow edges stay
// put while the camera moves. Casters up to kCasterReach metres towards the sun from that
// sphere still cast into it, however low the sun.
struct ShadowBox {
  static constexpr float kCasterReach = 60.0f;

  struct View {
    glm::vec3 eye{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    float aspect = 1.0f;
    float nearPlane = 0.3f;
    float reach = 30.0f;  // metres ahead
  };

  glm::mat4 viewProjection{1.0f};
  float texelMetres = 0.0f;  // one texel of the map across the box
  float depthMetres = 0.0f;  // the box's length along the sun's rays

  static ShadowBox Fit(const glm::vec3& sunDirection, const View& view, int32_t mapSize);
};
