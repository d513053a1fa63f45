/*
 * Covers the end of a texture's pixels and of its GPU copy, and makes smaller levels on the CPU.
 * The destructor makes no GL call: it queues the GPU name in a shared list for the renderer to
 * delete.
 */
#include "platform/render/Texture.h"

#include <algorithm>

Texture::~Texture() {
  // A name from an earlier context is not queued, since the same number may belong to another
  // texture in the current one.
  if (gpuName != 0 && gpuContext == CurrentGpuContext()) FreedTextureNames().push_back(gpuName);
}

namespace {

bool freeAfterUpload = false;

}  // namespace

void Texture::FreePixelsAfterUpload(bool free) {
  freeAfterUpload = free;
}

void Texture::Uploaded() const {
  // The swap gives the memory back; clear() would keep the capacity.
  if (freeAfterUpload) std::vector<uint8_t>().swap(rgba);
}

std::vector<uint8_t> Texture::HalfLevel(const std::vector<uint8_t>& pixels, int32_t width,
                                        int32_t height) {
  const int32_t halfWidth = std::max(1, width / 2);
  const int32_t halfHeight = std::max(1, height / 2);
  std::vector<uint8_t> half(static_cast<size_t>(halfWidth) * halfHeight * 4);
  // An odd side's last texel is its own neighbour.
  const auto at = [&](int32_t x, int32_t y, int c) {
    const size_t texel =
        static_cast<size_t>(std::min(y, height - 1)) * width + std::min(x, width - 1);
    return pixels[texel * 4 + static_cast<size_t>(c)];
  };
  // Rounding happens twice: 0 and 1 give 1, 0 and 0 give 0, and those two give 1, where a single
  // rounded mean of the four would give 0.
  const auto mean = [](int a, int b) { return (a + b + 1) / 2; };
  for (int32_t y = 0; y < halfHeight; ++y) {
    for (int32_t x = 0; x < halfWidth; ++x) {
      for (int c = 0; c < 4; ++c) {
        const int below = mean(at(2 * x, 2 * y, c), at(2 * x + 1, 2 * y, c));
        const int above = mean(at(2 * x, 2 * y + 1, c), at(2 * x + 1, 2 * y + 1, c));
        half[(static_cast<size_t>(y) * halfWidth + x) * 4 + c] =
            static_cast<uint8_t>(mean(below, above));
      }
    }
  }
  return half;
}

uint32_t& CurrentGpuContext() {
  static uint32_t context = 0;
  return context;
}

std::vector<uint32_t>& FreedTextureNames() {
  // Never destroyed: textures held by other statics (the built-in sprites) die after it at exit.
  static auto* names = new std::vector<uint32_t>;
  return *names;
}
