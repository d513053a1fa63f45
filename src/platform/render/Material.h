#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Color.h"
#include "platform/engine/FieldCodec.h"
#include "platform/render/Sprite.h"

// A surface shared by every renderer that names it, so that setting "_Color" on the car body's
// material repaints the car. Materials live for the whole run, across scene loads.
class Material {
 public:
  explicit Material(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  // "_Color" is the only colour property; other names are logged and ignored.
  void SetColor(std::string_view property, const Color& color);
  Color GetColor(std::string_view property) const;
  const Color& color() const { return color_; }
  void setColor(const Color& color) { color_ = color; }

  // An optional picture multiplied over the colour, repeated `tiling` times across a surface.
  SpriteRef texture;
  float tiling = 1.0f;

  // The material of that name, made white on first use.
  static std::shared_ptr<Material> Named(std::string_view name);

 private:
  std::string name_;
  Color color_ = Color::white();
};

using MaterialRef = std::shared_ptr<Material>;

// In a scene a material is its name, or its name with its initial values:
//   "material": "Asphalt"
//   "material": {"name": "BayMarking", "_Color": [1, 1, 1, 1], "texture": "Rounded", "tiling": 4}
template <>
struct FieldCodec<MaterialRef> {
  static void Read(const Json& j, MaterialRef& v, FieldReader& r);
};
