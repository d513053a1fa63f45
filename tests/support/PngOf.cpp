/*
 * Fills a buffer with one RGBA colour and has stb_image_write encode it into a string.
 */
#include "support/PngOf.h"

#include <stb_image_write.h>

#include <vector>

std::string PngOf(int width, int height, std::array<uint8_t, 4> rgba) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = rgba[i % 4];
  std::string png;
  stbi_write_png_to_func(
      [](void* out, void* data, int size) {
        // Appending keeps output that arrives in several pieces whole.
        static_cast<std::string*>(out)->append(static_cast<char*>(data), size);
      },
      &png, width, height, 4, pixels.data(), width * 4);
  return png;
}
