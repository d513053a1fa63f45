/*
 * Reads back a drawn frame and finds colours in it. World points are turned into screen points and
 * those into rows of the picture, so positions must lie inside the frame.
 */
#include "support/RenderedFrame.h"

#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"

void RenderedFrame::Read(const GlRenderer& renderer) {
  renderer.ReadPixels(width, height, pixels);
}

Rgb RenderedFrame::Pixel(int x, int yFromTop) const {
  const uint8_t* p = &pixels[(static_cast<size_t>(yFromTop) * width + x) * 4];
  return {p[0], p[1], p[2]};
}

Rgb RenderedFrame::AtScreen(glm::vec2 screen) const {
  // With a height of 720, screen y 0 is row 719.
  return Pixel(static_cast<int>(screen.x), height - 1 - static_cast<int>(screen.y));
}

Rgb RenderedFrame::At(glm::vec3 world) const {
  return AtScreen(glm::vec2(Camera::main()->WorldToScreenPoint(world)));
}
