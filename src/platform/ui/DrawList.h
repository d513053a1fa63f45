#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/Color.h"

struct Texture;

// The UI of one frame as triangles, in pixels from the drawable's lower-left corner. Commands
// draw consecutive indices with one texture (null: plain colour); building reuses the buffers, so
// a steady HUD does not allocate.
struct DrawList {
  struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    uint32_t rgba;
  };
  struct Command {
    const Texture* texture;
    uint32_t firstIndex;
    uint32_t indexCount;
  };

  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<Command> commands;

  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }

  static uint32_t Pack(const Color& c) {
    auto byte = [](float v) {
      return static_cast<uint32_t>(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
  }

  // Starts (or continues) a run of triangles with `texture`; returns the first new vertex index.
  uint32_t Begin(const Texture* texture) {
    if (commands.empty() || commands.back().texture != texture) {
      commands.push_back({texture, static_cast<uint32_t>(indices.size()), 0});
    }
    return static_cast<uint32_t>(vertices.size());
  }
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.insert(indices.end(), {a, b, c});
    commands.back().indexCount += 3;
  }
  // Corners in order lower-left, lower-right, upper-right, upper-left.
  void Quad(const Texture* texture, const glm::vec2 (&corners)[4], glm::vec4 uv, uint32_t rgba) {
    const uint32_t base = Begin(texture);
    vertices.push_back({corners[0], {uv.x, uv.y}, rgba});
    vertices.push_back({corners[1], {uv.z, uv.y}, rgba});
    vertices.push_back({corners[2], {uv.z, uv.w}, rgba});
    vertices.push_back({corners[3], {uv.x, uv.w}, rgba});
    Triangle(base, base + 1, base + 2);
    Triangle(base, base + 2, base + 3);
  }
};
