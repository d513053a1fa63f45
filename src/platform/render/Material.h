#pragma once

#include <cstdint>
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
  explicit Material(std::string name);

  const std::string& name() const { return name_; }
  // Materials in the order they were made, from 1: the renderer sorts its draws by it.
  uint32_t order() const { return order_; }
  // "_Color" is the only colour property; other names are logged and ignored.
  void SetColor(std::string_view property, const Color& color);
  Color GetColor(std::string_view property) const;
  const Color& color() const { return color_; }
  void setColor(const Color& color) { color_ = color; }

  // An optional picture multiplied over the colour, repeated `tiling` times across a surface
  // (along its u and v).
  SpriteRef texture;
  glm::vec2 tiling{1.0f};
  // Lamps and lenses shine by themselves: their colour is drawn as it is, without the sun or the
  // sky's light.
  bool unlit = false;
  // Light cast on the ground (a lamp's pool, the headlights' beam) adds to what lies below
  // instead of covering it; drawn after every solid surface and never hiding one.
  bool additive = false;
  // Paint on a surface (lines on the ground): blended by the texture's alpha over what was drawn
  // before it, lit like any surface.
  bool transparent = false;

  // The material of that name, made white on first use.
  static std::shared_ptr<Material> Named(std::string_view name);

 private:
  std::string name_;
  uint32_t order_;
  Color color_ = Color::white();
};

using MaterialRef = std::shared_ptr<Material>;

// In a scene a material is its name, or its name with its initial values:
//   "material": "Asphalt"
//   "material": {"name": "BayMarking", "_Color": [1, 1, 1, 1], "texture": "Rounded", "tiling": 4}
//   "material": {"name": "Pavement", "texture": "Paving", "tiling": [40, 2]}
//   "material": {"name": "LampPool", "_Color": [1, 0.8, 0.5, 1], "texture": "LightPool",
//                "unlit": true, "additive": true}
template <>
struct FieldCodec<MaterialRef> {
  static void Read(const Json& j, MaterialRef& v, FieldReader& r);
  static FieldKind Kind() { return {"material"}; }
  static std::string Show(const MaterialRef& v) {
    return field_codec::ShowNamed(v ? &v->name() : nullptr);
  }
};
