#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "platform/engine/Color.h"

struct Texture;

// A rectangle of whole drawable pixels from the lower-left corner, as glScissor takes it. A pixel
// belongs to it when its centre lies inside the rectangle it was made from.
struct ClipRect {
  int32_t x = 0, y = 0, width = 0, height = 0;

  bool operator==(const ClipRect&) const = default;

  static ClipRect Around(glm::vec2 min, glm::vec2 max) {
    ClipRect clip;
    clip.x = Edge(min.x);
    clip.y = Edge(min.y);
    clip.width = std::max(0, Edge(max.x) - clip.x);
    clip.height = std::max(0, Edge(max.y) - clip.y);
    return clip;
  }
  ClipRect Intersect(const ClipRect& other) const {
    ClipRect clip;
    clip.x = std::max(x, other.x);
    clip.y = std::max(y, other.y);
    clip.width = std::max(0, std::min(x + width, other.x + other.width) - clip.x);
    clip.height = std::max(0, std::min(y + height, other.y + other.height) - clip.y);
    return clip;
  }
  bool Contains(glm::vec2 p) const {
    return p.x >= static_cast<float>(x) && p.x < static_cast<float>(x + width) &&
           p.y >= static_cast<float>(y) && p.y < static_cast<float>(y + height);
  }

 private:
  // Kept far inside int32 so that sums and differences of edges cannot overflow.
  static int32_t Edge(float v) {
    constexpr float kLimit = 1.0e9f;
    if (std::isnan(v)) return 0;
    return static_cast<int32_t>(std::lround(std::clamp(v, -kLimit, kLimit)));
  }
};

// The UI of one frame as triangles, in pixels from the drawable's lower-left corner. Commands
// draw consecutive indices with one texture (null: plain colour) inside one clip rectangle (none:
// the whole screen); building reuses the buffers, so a steady HUD does not allocate.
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
    std::optional<ClipRect> clip;
  };

  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<Command> commands;

  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
    clip_.reset();
  }

  // The clip of the triangles that follow.
  void SetClip(const std::optional<ClipRect>& clip) { clip_ = clip; }

  static uint32_t Pack(const Color& c) {
    auto byte = [](float v) {
      return static_cast<uint32_t>(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
  }

  // Starts (or continues) a run of triangles with `texture` inside the current clip; returns the
  // first new vertex index.
  uint32_t Begin(const Texture* texture) {
    if (commands.empty() || commands.back().texture != texture || commands.back().clip != clip_) {
      commands.push_back({texture, static_cast<uint32_t>(indices.size()), 0, clip_});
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

 private:
  std::optional<ClipRect> clip_;
};
