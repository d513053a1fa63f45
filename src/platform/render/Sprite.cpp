/*
 * Draws the built-in UI pictures from signed distance functions and looks sprites up by name. Draw
 * samples a shape at each pixel centre and turns the distance into alpha; BuildLibrary does so for
 * a fixed list the first time Named is called, and names outside that list go on to
 * SurfaceTexture. FromImage wraps decoded pixels instead, and the scene codec resolves names
 * through Named.
 */
#include "platform/render/Sprite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/net/WebRequest.h"
#include "platform/render/SurfaceTextures.h"

namespace {

// Signed distance in pixels from the shape's edge (negative inside), for a point of a square
// picture of side `n` with its origin in the centre.
using Shape = std::function<float(glm::vec2 p, float n)>;

// q measures the point against the box shrunk by the radius: the length term rounds the corners
// and the min term gives the depth inside. With half (10, 10) and radius 4, the point (10, 0) has
// q (4, -6) and distance 4 + 0 - 4 = 0, on the edge; the centre gives -10.
float Box(glm::vec2 p, glm::vec2 half, float radius) {
  const glm::vec2 q = glm::abs(p) - half + glm::vec2(radius);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Distance to the line from a to b, not negative anywhere; callers subtract half a thickness to
// get a stroke with round ends. The ends must differ, or the division is by zero.
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h);
}

// The smallest of the distances is the union of the parts. The rim is a band from 0.36 n to 0.48 n
// around the centre.
float Wheel(glm::vec2 p, float n) {
  const float r = glm::length(p);
  const float rim = std::abs(r - 0.42f * n) - 0.06f * n;
  const float hub = r - 0.12f * n;
  float spokes = Segment(p, {0, 0}, {0, -0.4f * n}) - 0.045f * n;
  spokes = std::min(spokes, Segment(p, {0, 0}, {-0.38f * n, 0.1f * n}) - 0.045f * n);
  spokes = std::min(spokes, Segment(p, {0, 0}, {0.38f * n, 0.1f * n}) - 0.045f * n);
  return std::min({rim, hub, spokes});
}

float Arrow(glm::vec2 p, float n) {
  // A right-pointing triangle with soft corners.
  const glm::vec2 a(-0.3f * n, 0.38f * n), b(-0.3f * n, -0.38f * n), c(0.38f * n, 0.0f);
  const float edge = std::max({glm::dot(p - a, glm::normalize(glm::vec2(-1, 0))),
                               glm::dot(p - b, glm::normalize(glm::vec2(b.y - c.y, c.x - b.x))),
                               glm::dot(p - c, glm::normalize(glm::vec2(c.y - a.y, a.x - c.x)))});
  return edge + 0.02f * n;
}

float Coin(glm::vec2 p, float n) {
  // A disc with a groove near its rim, so that it reads as a coin and not a dot.
  const float r = glm::length(p);
  const float disc = r - (n * 0.5f - 1);
  // Positive inside the band, so the max below cuts it out of the disc: at n = 128 the groove runs
  // from radius 41.6 to 50.6.
  const float groove = 0.035f * n - std::abs(r - 0.36f * n);
  return std::max(disc, groove);
}

float Can(glm::vec2 p, float n) {
  // A jerrycan: the body, a handle hole in its upper corner and a spout on the other side.
  const float body =
      Box(p - glm::vec2(0.04f * n, -0.06f * n), glm::vec2(0.3f * n, 0.36f * n), 0.06f * n);
  // Negated, so that the max below takes the hole out of the body. The spout joins by min
  // afterwards and is not cut by it.
  const float hole =
      -Box(p - glm::vec2(0.12f * n, 0.2f * n), glm::vec2(0.1f * n, 0.05f * n), 0.03f * n);
  const float spout = Segment(p, {-0.2f * n, 0.28f * n}, {-0.36f * n, 0.44f * n}) - 0.05f * n;
  return std::min(std::max(body, hole), spout);
}

// Mirroring folds the plane until the star's edges all fall on one, beside the top tip, and only
// that edge is measured. The tip is first pulled in by the rounding that the last subtraction adds
// back, so it still ends at 0.44 n.
float Star(glm::vec2 p, float n) {
  // Five points with softened tips, pointing up.
  const glm::vec2 k1(0.809017f, -0.587785f), k2(-k1.x, k1.y);
  const float r = 0.44f * n, inner = 0.45f, round = 0.03f * n;
  p.x = std::abs(p.x);
  p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
  p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
  p.x = std::abs(p.x);
  p.y -= r - round;
  const glm::vec2 ba = inner * glm::vec2(-k1.y, k1.x) - glm::vec2(0, 1);
  const float h = std::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, r);
  const float side = p.y * ba.x - p.x * ba.y;
  return glm::length(p - ba * h) * (side < 0.0f ? -1.0f : 1.0f) - round;
}

float Rays(glm::vec2 p, float n) {
  // Twelve wedges from the middle, as a sunburst behind an offer.
  constexpr float kSector = 6.2831853f / 12.0f, kHalfWedge = 0.1f;
  const float r = glm::length(p);
  // A full turn is added because atan2 may be negative and fmod would keep the sign, breaking the
  // repeat for half of the wedges.
  const float a = std::atan2(p.y, p.x) + 6.2831853f;
  const float off = std::abs(std::fmod(a, kSector) - kSector * 0.5f);
  // An angle times the radius is an arc length, which turns the angular offset into pixels as Draw
  // expects.
  return std::max((off - kHalfWedge) * r, r - (n * 0.5f - 1));
}

std::shared_ptr<Sprite> Draw(std::string_view name, int n, float border, const Shape& shape) {
  auto texture = std::make_shared<Texture>(n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const glm::vec2 p(x + 0.5f - n * 0.5f, y + 0.5f - n * 0.5f);
      // Gives an edge one pixel wide: distance -0.5 or less is opaque, 0 is half covered and 0.5
      // or more is clear.
      const float coverage = std::clamp(0.5f - shape(p, static_cast<float>(n)), 0.0f, 1.0f);
      uint8_t* px = &texture->rgba[(static_cast<size_t>(y) * n + x) * 4];
      // White even where alpha is 0, so that filtering across an edge brings in no dark fringe.
      px[0] = px[1] = px[2] = 255;
      px[3] = static_cast<uint8_t>(std::lround(coverage * 255.0f));
    }
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->texture = std::move(texture);
  sprite->size = glm::vec2(static_cast<float>(n));
  sprite->border = glm::vec4(border);
  return sprite;
}

// The drawn sprites; the array's length follows the list.
auto BuildLibrary() {
  // The corners of "Rounded" end 17 pixels in, 1 of margin and 16 of radius, inside its border of
  // 20, so slicing stretches only straight edges.
  return std::to_array<SpriteRef>({
      Draw("White", 4, 0, [](glm::vec2, float) { return -1.0f; }),
      Draw("Rounded", 64, 20,
           [](glm::vec2 p, float n) { return Box(p, glm::vec2(n * 0.5f - 1), 16.0f); }),
      Draw("Circle", 128, 0, [](glm::vec2 p, float n) { return glm::length(p) - (n * 0.5f - 1); }),
      Draw("Ring", 128, 0,
           [](glm::vec2 p, float n) { return std::abs(glm::length(p) - n * 0.42f) - n * 0.06f; }),
      Draw("SteeringWheel", 256, 0, Wheel),
      Draw("Arrow", 128, 0, Arrow),
      Draw("Pedal", 128, 0,
           [](glm::vec2 p, float n) { return Box(p, glm::vec2(n * 0.3f, n * 0.46f), n * 0.1f); }),
      Draw("Coin", 128, 0, Coin),
      Draw("Can", 128, 0, Can),
      Draw("Star", 128, 0, Star),
      Draw("Rays", 128, 0, Rays),
  });
}

}  // namespace

SpriteRef Sprite::Named(std::string_view name) {
  static const auto library = BuildLibrary();
  for (const SpriteRef& sprite : library) {
    if (sprite->name == name) return sprite;
  }
  return SurfaceTexture(name);
}

SpriteRef Sprite::FromImage(const DecodedImage& image) {
  auto texture = std::make_shared<Texture>(image.width, image.height);
  const size_t row = static_cast<size_t>(image.width) * 4;
  for (int32_t y = 0; y < image.height; ++y) {
    // Turns the rows over, as the texture's run from the bottom: in a picture 3 high, row 0 is
    // read from row 2. The image must hold width * height * 4 bytes.
    const size_t from = static_cast<size_t>(image.height - 1 - y) * row;
    std::copy_n(image.rgba.begin() + static_cast<std::ptrdiff_t>(from), row,
                texture->rgba.begin() + static_cast<std::ptrdiff_t>(y * row));
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "downloaded";
  sprite->texture = std::move(texture);
  sprite->size = {static_cast<float>(image.width), static_cast<float>(image.height)};
  return sprite;
}

void FieldCodec<SpriteRef>::Read(const Json& j, SpriteRef& v, FieldReader& r) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  const std::string name = field_codec::ReadString(j, r);
  v = Sprite::Named(name);
  // By now v is null, so an unknown name does not leave the earlier sprite in the field.
  if (!v) r.Fail("unknown sprite '" + name + "'");
}
