#include "platform/render/Texture.h"

Texture::~Texture() {
  if (gpuName != 0) FreedTextureNames().push_back(gpuName);
}

std::vector<uint32_t>& FreedTextureNames() {
  static std::vector<uint32_t> names;
  return names;
}
