#pragma once

#include <glm/glm.hpp>

// Where the layout put one UI object in this frame: its rectangle in its own units (relative to
// its pivot) and the matrix from there to drawable pixels.
struct UiRect {
  glm::mat3 toScreen{1.0f};
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  float alpha = 1.0f;         // product of the canvas groups above
  bool interactable = true;   // no canvas group above switches interaction off
  bool blocksPointer = true;  // no canvas group above lets the pointer through

  glm::vec2 size() const { return max - min; }
  glm::vec2 ToScreen(glm::vec2 local) const { return glm::vec2(toScreen * glm::vec3(local, 1.0f)); }
  glm::vec2 ToLocal(glm::vec2 screen) const {
    return glm::vec2(glm::inverse(toScreen) * glm::vec3(screen, 1.0f));
  }
  bool Contains(glm::vec2 screen) const {
    const glm::vec2 p = ToLocal(screen);
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  // Fractions (0 … 1) of the rectangle to pixels.
  glm::vec2 At(glm::vec2 fraction) const { return ToScreen(min + size() * fraction); }
};
