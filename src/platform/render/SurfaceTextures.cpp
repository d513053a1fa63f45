/*
 * Hands out surface pictures by name, decoding each from its PNG at the first request and keeping
 * it in a static map for later ones. A request takes the lock, looks in the map and then in the
 * table of known names; Load wraps the pixels that Read returns in a sprite.
 */
#include "platform/render/SurfaceTextures.h"

#include <stb_image.h>

#include <array>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "platform/engine/ExecutableFolder.h"
#include "platform/engine/Log.h"
#include "platform/net/WebRequest.h"

namespace {

struct Surface {
  std::string_view name;
  std::array<uint8_t, 4> standIn;  // RGBA of the picture's main colour
};

constexpr std::array kSurfaces{
    Surface{"Asphalt", {199, 199, 199, 255}}, Surface{"Paving", {209, 209, 209, 255}},
    Surface{"Facade", {219, 219, 219, 255}},  Surface{"BayLines", {255, 255, 255, 0}},
    Surface{"LightPool", {255, 255, 255, 0}},
};

std::filesystem::path FileOf(std::string_view name) {
  // Looked for once, not once per picture.
  static const std::filesystem::path folder =
      FindDataFolder("surfaces").value_or(ExecutableFolder() / "surfaces");
  return folder / (std::string(name) + ".png");
}

DecodedImage Read(const Surface& surface) {
  const std::filesystem::path file = FileOf(surface.name);
  DecodedImage image;
  int channels = 0;
  // Asking for 4 channels makes stb expand grey and RGB files, so the buffer is width x height x 4
  // bytes however the file is stored: 1,048,576 for a 512 x 512 picture.
  if (stbi_uc* pixels = stbi_load(file.c_str(), &image.width, &image.height, &channels, 4)) {
    image.rgba.assign(pixels, pixels + static_cast<size_t>(image.width) * image.height * 4);
    stbi_image_free(pixels);
    return image;
  }
  Log::Write("cannot read the surface picture " + file.string() + ": " + stbi_failure_reason() +
             "; it is drawn plain");
  return {1, 1, {surface.standIn.begin(), surface.standIn.end()}};
}

SpriteRef Load(const Surface& surface) {
  auto sprite = std::make_shared<Sprite>(*Sprite::FromImage(Read(surface)));
  sprite->name = surface.name;
  sprite->texture->mipmaps = true;
  return sprite;
}

}  // namespace

SpriteRef SurfaceTexture(std::string_view name) {
  static std::mutex guard;
  static std::map<std::string, SpriteRef, std::less<>> loaded;
  // Held through the decoding too, so two threads asking for one picture cannot both load it.
  const std::lock_guard lock(guard);
  if (auto it = loaded.find(name); it != loaded.end()) return it->second;
  for (const Surface& surface : kSurfaces) {
    if (surface.name == name) return loaded.emplace(std::string(name), Load(surface)).first->second;
  }
  return nullptr;
}
