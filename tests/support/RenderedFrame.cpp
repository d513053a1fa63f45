/*
 * Copies a renderer's pixels into memory and looks colours up by top-left, bottom-left or world
 * coordinates, each lookup ending in Pixel.
 */
#include "support/RenderedFrame.h"

#include <stb_image_write.h>

#include <cstdlib>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"

void RenderedFrame::Read(const GlRenderer& renderer) {
  renderer.ReadPixels(width, height, pixels);
}

Rgb RenderedFrame::Pixel(int x, int yFromTop) const {
  // Four bytes a pixel: in a picture 100 wide, x 2 of row 1 starts at byte 408.
  const uint8_t* p = &pixels[(static_cast<size_t>(yFromTop) * width + x) * 4];
  return {p[0], p[1], p[2]};
}

Rgb RenderedFrame::AtScreen(glm::vec2 screen) const {
  // In a picture 720 high, screen y 0 is row 719.
  return Pixel(static_cast<int>(screen.x), height - 1 - static_cast<int>(screen.y));
}

Rgb RenderedFrame::At(glm::vec3 world) const {
  return AtScreen(glm::vec2(Camera::main()->WorldToScreenPoint(world)));
}

void RenderedFrame::Keep(const char* name) const {
  const char* folder = std::getenv("PARKING_TEST_PICTURES");
  if (!folder || pixels.empty()) return;
  const std::string file = std::string(folder) + "/" + name + ".png";
  stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4);
}
