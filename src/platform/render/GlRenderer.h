#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Subsystem.h"

class Engine;

// The forward renderer on OpenGL 3.3 core (shaders kept to what OpenGL ES 3.0 also has): the
// sun's shadow map, the mesh renderers seen by the main camera with sky and ground ambient light
// and a light haze in the distance, then the UI on top. Made once a GL context is current.
class GlRenderer : public Subsystem {
 public:
  explicit GlRenderer(Engine& engine);
  ~GlRenderer() override;

  void Render() override;

  // The latest frame as RGBA rows from the top (before it is shown).
  void ReadPixels(int32_t& width, int32_t& height, std::vector<uint8_t>& rgba) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
