// Draws the lot's surface pictures at build time, so that no art has to be shipped and no start
// of the game spends its time painting them: one PNG per picture, named after it, into the folder
// given. Each repeats seamlessly:
//   "Asphalt"   grain, worn lighter lanes, darker repaired patches and oil stains
//   "Paving"    square slabs with joints, each slab its own shade
//   "Facade"    one storey and bay of a building: wall, window frame and glass
//   "BayLines"  one parking bay of a row: its left line and its end line, on nothing
//   "LightPool" a round pool of light fading out to nothing, for additive ground light
// A picture is written with the fewest channels that hold it exactly (grey, grey and alpha, RGB
// or RGBA): the game reads every one back as the same RGBA bytes, and smaller files load faster.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// A repeatable hash of a lattice point, 0..1.
float Hash(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Smooth noise on a lattice of `cells` per side that wraps, so the picture tiles.
float Noise(glm::vec2 uv, int32_t cells, uint32_t seed) {
  const glm::vec2 p = uv * static_cast<float>(cells);
  const glm::ivec2 i(std::floor(p.x), std::floor(p.y));
  const glm::vec2 f = p - glm::vec2(i);
  const glm::vec2 s = f * f * (3.0f - 2.0f * f);
  auto at = [&](int32_t dx, int32_t dy) {
    return Hash((i.x + dx) % cells, (i.y + dy) % cells, seed);
  };
  return glm::mix(glm::mix(at(0, 0), at(1, 0), s.x), glm::mix(at(0, 1), at(1, 1), s.x), s.y);
}

// Octaves of noise from `cells` up, 0..1.
float Fractal(glm::vec2 uv, int32_t cells, int octaves, uint32_t seed) {
  float sum = 0.0f, weight = 0.5f, total = 0.0f;
  for (int o = 0; o < octaves; ++o) {
    sum += Noise(uv, cells << o, seed + static_cast<uint32_t>(o)) * weight;
    total += weight;
    weight *= 0.5f;
  }
  return sum / total;
}

// Distance from `uv` to the rectangle [lo, hi] on a picture that wraps (negative inside).
float WrappedBox(glm::vec2 uv, glm::vec2 lo, glm::vec2 hi) {
  glm::vec2 d = glm::fract(uv - (lo + hi) * 0.5f + 0.5f) - 0.5f;
  d = glm::abs(d) - (hi - lo) * 0.5f;
  return std::max(d.x, d.y);
}

glm::vec4 Grey(float v) {
  return {v, v, v, 1.0f};
}

glm::vec4 Asphalt(glm::vec2 uv) {
  const float grain = Hash(static_cast<int32_t>(uv.x * 512), static_cast<int32_t>(uv.y * 512), 7);
  const float stones = Fractal(uv, 64, 2, 11);
  const float wear = Fractal(uv, 4, 3, 23);  // lighter where tyres have polished it
  float v = 0.78f + 0.2f * (wear - 0.5f) + 0.12f * (stones - 0.5f) + 0.14f * (grain - 0.5f);
  // Repaired patches: fresher, darker tar with a sealed seam around them.
  for (const auto& [lo, hi] : {std::pair{glm::vec2(0.12f, 0.58f), glm::vec2(0.38f, 0.74f)},
                               std::pair{glm::vec2(0.64f, 0.08f), glm::vec2(0.8f, 0.36f)}}) {
    const float d = WrappedBox(uv, lo, hi);
    if (d < 0.0f) v -= 0.05f;
    if (std::abs(d) < 0.003f) v -= 0.08f;
  }
  const float stain = Fractal(uv + glm::vec2(0.3f), 8, 2, 41);
  if (stain > 0.7f) v -= (stain - 0.7f) * 0.8f;
  return Grey(v);
}

glm::vec4 Paving(glm::vec2 uv) {
  constexpr int32_t kSlabs = 4;
  const glm::vec2 p = uv * static_cast<float>(kSlabs);
  const glm::vec2 f = glm::fract(p);
  const float joint = std::min({f.x, f.y, 1.0f - f.x, 1.0f - f.y});
  const float shade = Hash(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y), 3);
  const float grain = Fractal(uv, 32, 2, 5);
  const float v = 0.82f + 0.1f * (shade - 0.5f) + 0.1f * (grain - 0.5f);
  return Grey(joint < 0.03f ? v * 0.62f : v);
}

glm::vec4 Facade(glm::vec2 uv) {
  const float grain = Fractal(uv, 16, 2, 9);
  const glm::vec4 wall = Grey(0.86f + 0.1f * (grain - 0.5f));
  const glm::vec2 d = glm::abs(uv - glm::vec2(0.5f, 0.56f));
  if (d.x < 0.26f && d.y < 0.3f) {
    if (d.x > 0.235f || d.y > 0.27f || d.x < 0.015f) return Grey(0.3f);  // frame and mullion
    const float sky = 0.45f + 0.35f * uv.y;                              // the glass mirrors sky
    return {0.28f * sky, 0.36f * sky, 0.5f * sky, 1.0f};
  }
  if (uv.y < 0.06f) return wall * 0.75f;  // the floor slab's line
  return wall;
}

glm::vec4 BayLines(glm::vec2 uv) {
  // One bay 2.8 m wide and 5 m deep: a 15 cm line on its left side and across its far end.
  const float side = uv.x < 0.15f / 2.8f ? 1.0f : 0.0f;
  const float end = uv.y > 1.0f - 0.15f / 5.0f ? 1.0f : 0.0f;
  const float worn = 0.75f + 0.25f * Fractal(uv, 16, 2, 17);
  return {worn, worn, worn, std::max(side, end)};
}

glm::vec4 LightPool(glm::vec2 uv) {
  const float r = glm::length(uv - 0.5f) * 2.0f;
  const float fall = std::clamp(1.0f - r, 0.0f, 1.0f);
  return {1.0f, 1.0f, 1.0f, fall * fall * (3.0f - 2.0f * fall)};
}

struct Recipe {
  std::string_view name;
  int32_t size;
  glm::vec4 (*painter)(glm::vec2);
};

constexpr std::array kRecipes{
    Recipe{"Asphalt", 512, Asphalt},    Recipe{"Paving", 128, Paving},
    Recipe{"Facade", 128, Facade},      Recipe{"BayLines", 256, BayLines},
    Recipe{"LightPool", 64, LightPool},
};

// RGBA rows from the top, as PNG stores them; the picture's v runs upwards.
std::vector<uint8_t> Paint(const Recipe& recipe) {
  const int32_t size = recipe.size;
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
  for (int32_t y = 0; y < size; ++y) {
    for (int32_t x = 0; x < size; ++x) {
      const glm::vec2 uv((x + 0.5f) / size, (y + 0.5f) / size);
      const glm::vec4 c = glm::clamp(recipe.painter(uv), 0.0f, 1.0f);
      uint8_t* px = &rgba[(static_cast<size_t>(size - 1 - y) * size + x) * 4];
      for (int k = 0; k < 4; ++k) px[k] = static_cast<uint8_t>(std::lround(c[k] * 255.0f));
    }
  }
  return rgba;
}

// 1 (grey), 2 (grey and alpha), 3 (RGB) or 4.
int ChannelsNeeded(const std::vector<uint8_t>& rgba) {
  bool grey = true, opaque = true;
  for (size_t i = 0; i < rgba.size(); i += 4) {
    grey = grey && rgba[i] == rgba[i + 1] && rgba[i] == rgba[i + 2];
    opaque = opaque && rgba[i + 3] == 255;
  }
  return grey ? (opaque ? 1 : 2) : (opaque ? 3 : 4);
}

bool Write(const std::string& file, int32_t size, const std::vector<uint8_t>& rgba) {
  const int channels = ChannelsNeeded(rgba);
  static constexpr int kKept[5][4] = {{}, {0}, {0, 3}, {0, 1, 2}, {0, 1, 2, 3}};
  std::vector<uint8_t> packed;
  packed.reserve(rgba.size() / 4 * static_cast<size_t>(channels));
  for (size_t i = 0; i < rgba.size(); i += 4) {
    for (int c = 0; c < channels; ++c)
      packed.push_back(rgba[i + static_cast<size_t>(kKept[channels][c])]);
  }
  return stbi_write_png(file.c_str(), size, size, channels, packed.data(), size * channels) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 64;
  }
  for (const Recipe& recipe : kRecipes) {
    const std::string file = std::string(argv[1]) + "/" + std::string(recipe.name) + ".png";
    if (!Write(file, recipe.size, Paint(recipe))) {
      std::fprintf(stderr, "cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
