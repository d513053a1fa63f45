#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/Color.h"

// World-space debug shapes drawn over the scene: lines and solid spheres. Off by default; F3
// turns it on and off. While it is on, the renderer asks every live component to draw its
// gizmos (`OnDrawGizmos`) each frame and draws what they added; while it is off nothing is
// collected or drawn.
class DebugOverlay {
 public:
  struct Line {
    glm::vec3 from, to;
    Color color;
  };
  struct Sphere {
    glm::vec3 center;
    float radius;
    Color color;
  };

  static bool shown();
  static void setShown(bool shown);
  static void Toggle() { setShown(!shown()); }

  // For gizmo hooks: shapes for the frame being drawn.
  static void DrawLine(const glm::vec3& from, const glm::vec3& to, const Color& color);
  static void DrawSphere(const glm::vec3& center, float radius, const Color& color);

  // For the renderer: forgets the last frame's shapes (keeping their storage).
  static void Clear();
  static const std::vector<Line>& lines();
  static const std::vector<Sphere>& spheres();
};
