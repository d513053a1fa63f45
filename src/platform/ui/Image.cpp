/*
 * Turns an image into textured geometry in the draw list. Build packs the colour once and picks a
 * builder by type: simple and linear fills are one quad, a sliced image up to nine patches, a
 * sweep a fan of triangles around the centre. The builders work in fractions of the image, from 0
 * to 1, and use the same fraction for the place in the rectangle and the place in the sprite's uv,
 * except in slicing, where the two differ on purpose.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/engine/ComponentRegistry.h"

namespace {

const Texture* TextureOf(const SpriteRef& sprite) {
  // Without a sprite the white one stands in, so the vertex colour shows unchanged. It is looked
  // up once, on first use, and kept by the static reference.
  static const SpriteRef white = Sprite::Named("White");
  return (sprite ? sprite : white)->texture.get();
}

glm::vec4 UvOf(const SpriteRef& sprite) {
  return sprite ? sprite->uv : glm::vec4(0, 0, 1, 1);
}

// A sub-rectangle given by fractions of the image, with the matching part of the sprite.
void FractionQuad(DrawList& list, const UiRect& rect, const Texture* texture, glm::vec4 uv,
                  glm::vec2 from, glm::vec2 to, uint32_t rgba) {
  // Corners run round the rectangle from (from.x, from.y), x first. The uv part is cut by the same
  // fractions, so a partial quad uncovers the picture instead of squeezing it.
  const glm::vec2 corners[4] = {rect.At(from), rect.At({to.x, from.y}), rect.At(to),
                                rect.At({from.x, to.y})};
  const glm::vec2 uvSize(uv.z - uv.x, uv.w - uv.y);
  const glm::vec4 part(uv.x + uvSize.x * from.x, uv.y + uvSize.y * from.y, uv.x + uvSize.x * to.x,
                       uv.y + uvSize.y * to.y);
  list.Quad(texture, corners, part, rgba);
}

// The point of the image's border at a turn `t` (0 … 1) of a sweep, as fractions of the image.
glm::vec2 SweepPoint(float startAngle, float direction, float t) {
  const float angle = startAngle + direction * t * 2.0f * std::numbers::pi_v<float>;
  const glm::vec2 d(std::cos(angle), std::sin(angle));
  // Dividing by the larger component pushes the point from the circle out to the square from -1 to
  // 1: 45 degrees gives (1, 1), the corner, and 0 degrees gives (1, 0), which becomes (1, 0.5).
  const glm::vec2 onSquare = d / std::max(std::abs(d.x), std::abs(d.y));
  return (onSquare + glm::vec2(1.0f)) * 0.5f;
}

}  // namespace

void Image::setFillAmount(float amount) {
  // std::clamp would let NaN through, as its comparisons are all false, so NaN is made 0 first.
  fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::Build(DrawList& list, const UiRect& rect, float) const {
  const uint32_t rgba = PackedColor(rect, color);
  // The top byte is the alpha; a fully transparent image adds nothing to the list.
  if ((rgba >> 24) == 0) return;
  switch (type) {
    case ImageType::Simple:
      BuildSimple(list, rect, rgba);
      break;
    case ImageType::Sliced:
      BuildSliced(list, rect, rgba);
      break;
    case ImageType::Filled:
      if (fillMethod == FillMethod::Radial360) {
        BuildRadialFill(list, rect, rgba);
      } else {
        BuildLinearFill(list, rect, rgba);
      }
      break;
  }
}

void Image::BuildSimple(DrawList& list, const UiRect& rect, uint32_t rgba) const {
  FractionQuad(list, rect, TextureOf(sprite), UvOf(sprite), {0, 0}, {1, 1}, rgba);
}

void Image::BuildSliced(DrawList& list, const UiRect& rect, uint32_t rgba) const {
  if (!sprite || sprite->border == glm::vec4(0.0f)) {
    BuildSimple(list, rect, rgba);
    return;
  }
  // Borders keep their size in canvas units (one sprite pixel each), never more than half.
  const glm::vec2 size = glm::max(rect.size(), glm::vec2(1e-3f));
  // Border x and y belong to the left and bottom, z and w to the right and top. A border of 20
  // takes 0.2 of a width of 100; at a width of 30 it would take 0.67 and is cut to 0.5, so
  // opposite borders meet but do not cross.
  const glm::vec2 low = glm::min(glm::vec2(sprite->border.x, sprite->border.y) / size, 0.5f);
  const glm::vec2 high = glm::min(glm::vec2(sprite->border.z, sprite->border.w) / size, 0.5f);
  // Here the border is divided by the sprite's size, not the rectangle's: the corners keep their
  // part of the picture while the middle stretches.
  const glm::vec2 uvLow = glm::vec2(sprite->border.x, sprite->border.y) / sprite->size;
  const glm::vec2 uvHigh = glm::vec2(sprite->border.z, sprite->border.w) / sprite->size;
  const std::array<float, 4> xs{0, low.x, 1 - high.x, 1}, ys{0, low.y, 1 - high.y, 1};
  const std::array<float, 4> us{0, uvLow.x, 1 - uvHigh.x, 1}, vs{0, uvLow.y, 1 - uvHigh.y, 1};
  const glm::vec4 uv = sprite->uv;
  const glm::vec2 uvSize(uv.z - uv.x, uv.w - uv.y);
  for (size_t j = 0; j < 3; ++j) {
    for (size_t i = 0; i < 3; ++i) {
      const glm::vec2 corners[4] = {rect.At({xs[i], ys[j]}), rect.At({xs[i + 1], ys[j]}),
                                    rect.At({xs[i + 1], ys[j + 1]}), rect.At({xs[i], ys[j + 1]})};
      const glm::vec4 part(uv.x + uvSize.x * us[i], uv.y + uvSize.y * vs[j],
                           uv.x + uvSize.x * us[i + 1], uv.y + uvSize.y * vs[j + 1]);
      list.Quad(sprite->texture.get(), corners, part, rgba);
    }
  }
}

void Image::BuildLinearFill(DrawList& list, const UiRect& rect, uint32_t rgba) const {
  const float fill = std::clamp(fillAmount_, 0.0f, 1.0f);  // scenes may write any amount
  if (fill <= 0.0f) return;
  glm::vec2 from(0.0f), to(1.0f);
  const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
  // A fill of 0.3 covers 0.7 to 1 with origin 1, and 0 to 0.3 with any other origin.
  if (fillOrigin == 1) {
    from[axis] = 1.0f - fill;
  } else {
    to[axis] = fill;
  }
  FractionQuad(list, rect, TextureOf(sprite), UvOf(sprite), from, to, rgba);
}

void Image::BuildRadialFill(DrawList& list, const UiRect& rect, uint32_t rgba) const {
  const float fill = std::clamp(fillAmount_, 0.0f, 1.0f);
  if (fill <= 0.0f) return;
  constexpr float kQuarter = std::numbers::pi_v<float> / 2.0f;
  // Origins 0 to 3 start at -90, 0, 90 and 180 degrees: bottom, right, top, left. Others are
  // clamped into that range.
  const float startAngle = -kQuarter + static_cast<float>(std::clamp(fillOrigin, 0, 3)) * kQuarter;
  const float direction = fillClockwise ? -1.0f : 1.0f;
  // The sweep's corners: the turns at which it passes the image's corners, plus its two ends.
  std::array<float, 6> turns{};
  size_t count = 0;
  turns[count++] = 0.0f;
  for (int k = 0; k < 4; ++k) {
    // Each start is the middle of an edge, so in either direction the corners come at 1/8, 3/8,
    // 5/8 and 7/8 of a turn. A fill of 0.5 gives the turns 0, 0.125, 0.375 and 0.5. The strict
    // comparison keeps a fill ending on a corner from listing it twice.
    const float turn = (0.125f + 0.25f * static_cast<float>(k));
    if (turn < fill) turns[count++] = turn;
  }
  turns[count++] = fill;
  const Texture* texture = TextureOf(sprite);
  const glm::vec4 uv = UvOf(sprite);
  const glm::vec2 uvSize(uv.z - uv.x, uv.w - uv.y);
  auto vertex = [&](glm::vec2 f) {
    list.vertices.push_back({rect.At(f), {uv.x + uvSize.x * f.x, uv.y + uvSize.y * f.y}, rgba});
  };
  // The triangles count from this index, so the centre must be the first vertex pushed after it
  // and the border points must follow in order.
  const uint32_t centre = list.Begin(texture);
  vertex({0.5f, 0.5f});
  for (size_t i = 0; i < count; ++i) vertex(SweepPoint(startAngle, direction, turns[i]));
  // The border points sit at centre + 1 to centre + count, making count - 1 triangles. At a full
  // fill the last point falls back on the first and closes the image.
  for (uint32_t i = 1; i < count; ++i) list.Triangle(centre, centre + i, centre + i + 1);
}

// A friend of Image, it gives the registration the private member itself. Values written that way
// bypass setFillAmount, which is why the fill builders clamp again.
struct ImageFields {
  static constexpr auto fillAmount = &Image::fillAmount_;
};

namespace {

const ComponentRegistration<Image> registration(
    "Image",
    "A sprite, or a plain colour, stretched over its object's rectangle; a filled image shows part "
    "of itself, like a gauge.",
    [](auto& type) {
      type.Field("sprite", &Image::sprite, "The picture, by name (none: a plain colour).")
          .Field("color", InheritedField<Image>(&Graphic::color),
                 "Colour the picture is multiplied by.")
          .Field("raycastTarget", InheritedField<Image>(&Graphic::raycastTarget),
                 "Whether the image catches pointers.")
          .Field("imageType", &Image::type, "Simple, Sliced (corners kept at size) or Filled.")
          .Field("fillMethod", &Image::fillMethod,
                 "How a filled image fills: across, up or as a sweep.")
          .Field("fillOrigin", &Image::fillOrigin,
                 "Where the fill starts: left 0 / right 1, bottom 0 / top 1, or bottom, right, "
                 "top, left (0 to 3) for a sweep.")
          .Field("fillClockwise", &Image::fillClockwise, "Which way a sweep fills.")
          .Field("fillAmount", ImageFields::fillAmount,
                 "How much of a filled image shows, 0 to 1.");
    });

}  // namespace
