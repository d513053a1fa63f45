/*
 * Keeps one shared material per name in a library that holds on to it for the whole run, and reads
 * scene JSON into that library. A bare name only looks the material up, while an object also
 * overwrites its values for everyone who holds it.
 */
#include "platform/render/Material.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace {

constexpr std::string_view kColor = "_Color";

glm::vec2 ReadPair(const Json& j, FieldReader& r) {
  glm::vec2 pair;
  FieldCodec<glm::vec2>::Read(j, pair, r);
  return pair;
}

}  // namespace

Material::Material(std::string name) : name_(std::move(name)) {
  static uint32_t made = 0;
  order_ = ++made;
}

void Material::SetColor(std::string_view property, const Color& color) {
  if (property != kColor) {
    Log::Write("Material " + name_ + ": no colour property " + std::string(property));
    return;
  }
  color_ = color;
}

Color Material::GetColor(std::string_view property) const {
  // An unknown property reads as black and, unlike in SetColor, logs nothing.
  return property == kColor ? color_ : Color::black();
}

std::shared_ptr<Material> Material::Named(std::string_view name) {
  // std::less<> lets find() compare the string_view directly; strings are built only for a new
  // name.
  static std::map<std::string, std::shared_ptr<Material>, std::less<>> library;
  auto it = library.find(name);
  if (it == library.end()) {
    it = library.emplace(std::string(name), std::make_shared<Material>(std::string(name))).first;
  }
  return it->second;
}

void FieldCodec<MaterialRef>::Read(const Json& j, MaterialRef& v, FieldReader& r) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (j.is_string()) {
    v = Material::Named(field_codec::ReadString(j, r));
    return;
  }
  std::string name;
  Color color = Color::white();
  SpriteRef texture;
  glm::vec2 tiling{1.0f};
  bool unlit = false;
  bool additive = false;
  bool transparent = false;
  // Values wait in locals because the name may come after them in the object.
  field_codec::ForEachMember(j, r, [&](const std::string& key, const Json& value) {
    if (key == "name") {
      name = field_codec::ReadString(value, r);
    } else if (key == kColor) {
      FieldCodec<Color>::Read(value, color, r);
    } else if (key == "texture") {
      FieldCodec<SpriteRef>::Read(value, texture, r);
    } else if (key == "tiling") {
      // A single number serves both axes: 4 gives (4, 4), while [40, 2] stays as it is.
      tiling = value.is_array() ? ReadPair(value, r) : glm::vec2(field_codec::ReadFloat(value, r));
    } else if (key == "unlit") {
      unlit = field_codec::ReadBool(value, r);
    } else if (key == "additive") {
      additive = field_codec::ReadBool(value, r);
    } else if (key == "transparent") {
      transparent = field_codec::ReadBool(value, r);
    } else {
      r.Fail("unknown material key '" + key + "'");
    }
  });
  if (name.empty()) r.Fail("a material needs a name");
  v = Material::Named(name);
  // Every value is assigned, so keys left out go back to their defaults: a later object without
  // "texture" clears the one set earlier.
  v->setColor(color);
  v->texture = std::move(texture);
  v->tiling = tiling;
  v->unlit = unlit;
  v->additive = additive;
  v->transparent = transparent;
}
