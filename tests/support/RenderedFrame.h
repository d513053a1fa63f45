#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

class GlRenderer;

struct Rgb {
  int r, g, b;
};

// The latest picture a renderer drew, read back for a test to look at.
struct RenderedFrame {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;  // RGBA rows from the top

  void Read(const GlRenderer& renderer);
  // A pixel counted from the top-left corner, as the UI is laid out.
  Rgb Pixel(int x, int yFromTop) const;
  // A pixel counted from the lower-left corner, as UI rectangles and screen points are.
  Rgb AtScreen(glm::vec2 screen) const;
  // Where the main camera shows a point of the world.
  Rgb At(glm::vec3 world) const;
  // Writes the picture as a PNG into the folder PARKING_TEST_PICTURES names, when it is set, so
  // that a developer can look at what a test saw.
  void Keep(const char* name) const;
};
