#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/FieldCodec.h"
#include "platform/render/Texture.h"

struct DecodedImage;

// A picture for the UI: a rectangle of a texture, with borders (pixels: left, bottom, right, top)
// that stay unscaled when an image is drawn sliced.
struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  glm::vec4 uv{0, 0, 1, 1};  // min u, min v, max u, max v
  glm::vec2 size{0.0f};      // pixels
  glm::vec4 border{0.0f};

  // Built-in pictures drawn in code: "White", "Rounded", "Circle", "Ring", "SteeringWheel",
  // "Arrow", "Pedal", "Coin", "Can", "Star", and the lot's surfaces (SurfaceTextures.h). Null for
  // other names.
  static std::shared_ptr<const Sprite> Named(std::string_view name);
  // The whole of a downloaded picture (rows from the top, as decoders deliver them).
  static std::shared_ptr<const Sprite> FromImage(const DecodedImage& image);
};

using SpriteRef = std::shared_ptr<const Sprite>;

// In a scene a sprite is written by name: "sprite": "Rounded", or null.
template <>
struct FieldCodec<SpriteRef> {
  static void Read(const Json& j, SpriteRef& v, FieldReader& r);
  static FieldKind Kind() { return {"sprite"}; }
  static std::string Show(const SpriteRef& v) {
    return field_codec::ShowNamed(v ? &v->name : nullptr);
  }
};
