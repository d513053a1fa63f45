#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/engine/FieldCodec.h"
#include "platform/render/Texture.h"

enum class FontStyle : uint8_t { Normal, Bold };

template <>
struct EnumNames<FontStyle> {
  static constexpr std::array names{"Normal", "Bold"};
};

// DejaVu Sans and the UI's icons (Icon.h) baked at one pixel size, so that text drawn at that size
// maps glyph pixels to screen pixels one to one. Coordinates are pixels, y up, relative to the pen
// on the baseline.
class FontAtlas {
 public:
  struct Glyph {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec4 uv{0.0f};
    float advance = 0.0f;
  };

  // Null when the face cannot be baked at that size. Without the icon face the icons read as '?'.
  static std::unique_ptr<FontAtlas> Bake(const std::vector<uint8_t>& face,
                                         const std::vector<uint8_t>* icons, int pixelSize);

  // The glyph for a code point, or the one for '?' when the face lacks it.
  const Glyph& Find(uint32_t codepoint) const;
  float ascent() const { return ascent_; }
  float lineHeight() const { return lineHeight_; }
  const Texture& texture() const { return *texture_; }

 private:
  struct Range {
    uint32_t first;
    std::vector<Glyph> glyphs;
  };
  std::vector<Range> ranges_;
  float ascent_ = 0.0f;
  float lineHeight_ = 0.0f;
  std::unique_ptr<Texture> texture_;
};

// The UI's fonts, read once from the build's font folder and baked per pixel size on first use.
// Every window size gives the text other pixel sizes, so sizes left unused for kUnusedBuilds
// draw-list builds are let go: resizing the window again and again keeps no pile of atlases.
class Font {
 public:
  static constexpr uint64_t kUnusedBuilds = 120;

  // Where the font files are; by default `fonts/` beside the executable or one folder above it.
  static void SetFolder(std::filesystem::path folder);
  // Null when the font file is missing (text is then not drawn). Good until the next
  // BeginDrawListBuild.
  static const FontAtlas* Atlas(FontStyle style, int pixelSize);
  // Called by the UI before it builds a frame's draw list, when no atlas is in use.
  static void BeginDrawListBuild();
  static size_t atlasCount();
};
