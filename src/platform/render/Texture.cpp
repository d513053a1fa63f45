#include "platform/render/Texture.h"

Texture::~Texture() {
  if (gpuName != 0 && gpuContext == CurrentGpuContext()) FreedTextureNames().push_back(gpuName);
}

namespace {

bool freeAfterUpload = false;

}  // namespace

void Texture::FreePixelsAfterUpload(bool free) {
  freeAfterUpload = free;
}

void Texture::Uploaded() const {
  if (freeAfterUpload) std::vector<uint8_t>().swap(rgba);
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
