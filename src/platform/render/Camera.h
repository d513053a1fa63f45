#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

// A perspective view from its object, looking along the object's forward (+z) with y up. The
// camera on an object tagged "MainCamera" is the main camera; the screen shows it.
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.62f, 0.80f, 0.95f, 1.0f};

  // The part of the screen the scene is drawn in, in pixels from the lower-left corner: the whole
  // screen less the edges that an overlay keeps for itself (an advert strip), so that the view is
  // laid out beside the overlay instead of under it.
  struct Viewport {
    int32_t x = 0, y = 0, width = 1, height = 1;
    float aspect() const { return static_cast<float>(width) / static_cast<float>(height); }
    bool Contains(glm::vec2 screen) const;
  };
  static Viewport SceneViewport();
  // Pixels kept at the bottom and top edges; 0 gives the edge back to the scene.
  static void ReserveScreenEdges(int32_t bottom, int32_t top);

  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(float aspect) const;
  // A ray from the camera through a screen point (pixels from the lower-left corner of the
  // screen, inside the scene's viewport).
  struct Ray {
    glm::vec3 origin;
    glm::vec3 direction;
  };
  Ray ScreenPointToRay(glm::vec2 screen) const;
  // Pixels from the screen's lower-left corner and the distance in front of the camera (z).
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;

  void OnEnable() override;
  void OnDisable() override;

  // The enabled camera tagged "MainCamera" on an active object, or null.
  static Camera* main();
  // Every enabled camera on an active object.
  static const std::vector<Camera*>& all();
};
