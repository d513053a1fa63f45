#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Pixels on the CPU side: 8-bit RGBA rows from the bottom. The renderer uploads a texture when it
// first draws it and again whenever `version` changes; the GPU copy goes with the texture.
//
// Once uploaded, the CPU copy is only needed to upload again to a later GL context (a second
// window in one process, as the render tests open) or to be read back (tests). The game frees
// it (FreePixelsAfterUpload(true) before its window opens); everything else keeps it.
struct Texture {
  int32_t width = 0;
  int32_t height = 0;
  mutable std::vector<uint8_t> rgba;  // emptied by the upload when freeing is on
  uint32_t version = 1;
  bool smooth = true;    // linear filtering; off for pixel-exact pictures
  bool mipmaps = false;  // smaller copies for surfaces seen far off and at a slant (the ground)

  Texture() = default;
  Texture(int32_t w, int32_t h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Set and read by the renderer only. A texture uploaded to an earlier context (an earlier
  // window) is uploaded again.
  mutable uint32_t gpuName = 0;
  mutable uint32_t gpuVersion = 0;
  mutable uint32_t gpuContext = 0;
  // Called by the renderer after each upload.
  void Uploaded() const;

  static void FreePixelsAfterUpload(bool free);

  // The next smaller mipmap level of `pixels` (RGBA, `width` x `height`, each side halved down to
  // 1): every texel the mean of the 2 x 2 above it, the two of a row first, each mean rounded
  // half up, as the software GL driver's own generation rounds (so the picture is the same). Made
  // on the CPU because the driver's generation compiles a shader, a tenth of a second at the
  // first upload of a run.
  static std::vector<uint8_t> HalfLevel(const std::vector<uint8_t>& pixels, int32_t width,
                                        int32_t height);
};

// Counts the renderer's GL contexts, so that textures notice a new one.
uint32_t& CurrentGpuContext();

// GPU names of textures freed since the renderer last looked; it deletes them on its thread.
std::vector<uint32_t>& FreedTextureNames();
