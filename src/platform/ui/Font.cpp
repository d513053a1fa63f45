/*
 * Bakes letters and icons into one texture per style and pixel size, and keeps the results in a
 * process-wide cache. A request goes from `Font::Atlas` to the cache and, on a miss, through the
 * font bytes to `FontAtlas::Bake`, which packs the glyphs and converts them from stb_truetype's
 * y-down layout to y-up. The static `Font` functions each take the one mutex, but the atlas
 * pointer outlives that lock. Callers must therefore drop their pointers before the next
 * `BeginDrawListBuild` or `SetFolder`, since both can destroy atlases.
 */
#include "platform/ui/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>

#include "platform/engine/ExecutableFolder.h"
#include "platform/engine/Log.h"
#include "platform/ui/Icon.h"

namespace {

struct CodeRange {
  uint32_t first;
  uint32_t count;
};
// Printable ASCII, Latin-1, and the ellipsis.
constexpr std::array<CodeRange, 3> kRanges{{{32, 95}, {160, 96}, {0x2026, 1}}};
constexpr const char* kIconFile = "materialdesignicons-webfont.ttf";
// Icons are drawn a little larger than the letters' em, so that they read at a glance.
constexpr float kIconEm = 1.15f;
constexpr int kMinPixels = 4;
constexpr int kMaxPixels = 256;

// Estimates the first side to try, a power of two up to 4096. With 28 icons at 16 pixels the area
// is 248 × 20 × 20 × 0.6 = 59520, so 128 doubles once to 256. A low guess only costs `Bake`
// another attempt.
int AtlasSide(int pixelSize) {
  const double glyphs = 192.0 + static_cast<double>(IconCodepoints().size()) * 2.0;
  const double area = glyphs * (pixelSize * 1.25) * (pixelSize * 1.25) * 0.6;
  int side = 128;
  while (side * side < area && side < 4096) side *= 2;
  return side;
}

std::optional<std::vector<uint8_t>> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The members take no lock themselves: whoever calls them must already hold `mutex`.
struct Library {
  std::mutex mutex;
  std::optional<std::filesystem::path> folder;
  std::array<std::optional<std::vector<uint8_t>>, 2> faces;
  // Set before loading, so that a missing file is searched for and logged once, not on every
  // request, until `SetFolder` resets it.
  std::array<bool, 2> tried{};
  std::optional<std::vector<uint8_t>> icons;
  bool iconsTried = false;
  struct Baked {
    std::unique_ptr<FontAtlas> atlas;
    uint64_t usedAt = 0;  // the draw-list build that last asked for it
  };
  // The atlases sit behind pointers, so adding another size leaves those already handed out in
  // place.
  std::map<std::pair<FontStyle, int>, Baked> atlases;
  uint64_t builds = 0;

  const std::vector<uint8_t>* Face(FontStyle style) {
    const auto i = static_cast<size_t>(style);
    if (!tried[i]) {
      tried[i] = true;
      faces[i] = Load(style == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    }
    return faces[i] ? &*faces[i] : nullptr;
  }

  const std::vector<uint8_t>* Icons() {
    if (!iconsTried) {
      iconsTried = true;
      icons = Load(kIconFile);
    }
    return icons ? &*icons : nullptr;
  }

  // The folder from `SetFolder` comes first and the default one second, so a custom folder may
  // hold only some of the files.
  std::optional<std::vector<uint8_t>> Load(const char* name) {
    std::vector<std::filesystem::path> places;
    if (folder) places.push_back(*folder);
    static const std::optional<std::filesystem::path> fonts = FindDataFolder("fonts");  // once
    if (fonts) places.push_back(*fonts);
    for (const auto& place : places) {
      if (auto bytes = ReadFile(place / name)) return bytes;
    }
    Log::Write(std::string("font ") + name + " not found: its glyphs are not drawn");
    return std::nullopt;
  }
};

Library& library() {
  static Library l;
  return l;
}

}  // namespace

std::unique_ptr<FontAtlas> FontAtlas::Bake(const std::vector<uint8_t>& face,
                                           const std::vector<uint8_t>* icons, int pixelSize) {
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, face.data(), stbtt_GetFontOffsetForIndex(face.data(), 0))) {
    return nullptr;
  }
  const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const auto iconPoints = IconCodepoints();
  std::vector<int> iconCodes(iconPoints.begin(), iconPoints.end());
  // Packing starts over on a blank bitmap of twice the side whenever the glyphs do not fit. If
  // 4096 is not enough either, the result is null.
  for (int side = AtlasSide(pixelSize); side <= 4096; side *= 2) {
    std::vector<uint8_t> coverage(static_cast<size_t>(side) * side);
    std::array<std::vector<stbtt_packedchar>, kRanges.size()> packed;
    std::array<stbtt_pack_range, kRanges.size()> ranges{};
    for (size_t r = 0; r < kRanges.size(); ++r) {
      packed[r].resize(kRanges[r].count);
      ranges[r].font_size = static_cast<float>(pixelSize);
      ranges[r].first_unicode_codepoint_in_range = static_cast<int>(kRanges[r].first);
      ranges[r].num_chars = static_cast<int>(kRanges[r].count);
      ranges[r].chardata_for_range = packed[r].data();
    }
    std::vector<stbtt_packedchar> iconPacked(icons ? iconCodes.size() : 0);
    stbtt_pack_range iconRange{};
    // STBTT_POINT_SIZE makes the size measure the em, whereas the plain positive size of the
    // letters measures ascent to descent.
    iconRange.font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize) * kIconEm);
    iconRange.array_of_unicode_codepoints = iconCodes.data();
    iconRange.num_chars = static_cast<int>(iconPacked.size());
    iconRange.chardata_for_range = iconPacked.data();
    stbtt_pack_context context;
    // The 1 is the padding between glyphs, which keeps filtered sampling from picking up a
    // neighbour's pixels.
    if (!stbtt_PackBegin(&context, coverage.data(), side, side, 0, 1, nullptr)) return nullptr;
    bool fitted = stbtt_PackFontRanges(&context, face.data(), 0, ranges.data(),
                                       static_cast<int>(ranges.size())) != 0;
    if (fitted && icons)
      fitted = stbtt_PackFontRanges(&context, icons->data(), 0, &iconRange, 1) != 0;
    stbtt_PackEnd(&context);
    if (!fitted) continue;

    auto atlas = std::make_unique<FontAtlas>();
    atlas->ascent_ = std::round(static_cast<float>(ascent) * scale);
    // stb_truetype gives `descent` as a negative number, so subtracting it adds to the height.
    atlas->lineHeight_ = std::round(static_cast<float>(ascent - descent + gap) * scale);
    atlas->texture_ = std::make_unique<Texture>(side, side);
    // The atlas rows run from the top; textures run from the bottom.
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        uint8_t* px = &atlas->texture_->rgba[(static_cast<size_t>(side - 1 - y) * side + x) * 4];
        // White with the coverage as alpha, so that the vertex colour alone decides the text's
        // colour.
        px[0] = px[1] = px[2] = 255;
        px[3] = coverage[static_cast<size_t>(y) * side + x];
      }
    }
    const float inv = 1.0f / static_cast<float>(side);
    const auto glyphOf = [&](const stbtt_packedchar& c, float lift) {
      Glyph g;
      // Negating y swaps the edges: the lower offset `yoff2` becomes the minimum, and `uv` swaps
      // y0 and y1 to match.
      g.min = {c.xoff, -c.yoff2 + lift};
      g.max = {c.xoff2, -c.yoff + lift};
      g.uv = {c.x0 * inv, 1.0f - c.y1 * inv, c.x1 * inv, 1.0f - c.y0 * inv};
      g.advance = c.xadvance;
      return g;
    };
    for (size_t r = 0; r < kRanges.size(); ++r) {
      Range range{kRanges[r].first, {}};
      for (const stbtt_packedchar& c : packed[r]) range.glyphs.push_back(glyphOf(c, 0.0f));
      atlas->ranges_.push_back(std::move(range));
    }
    // Icons sit centred on the capitals, as a label's words do.
    const Glyph& capital = atlas->Find('H');
    const float capitalMiddle = 0.5f * (capital.min.y + capital.max.y);
    for (size_t i = 0; i < iconPacked.size(); ++i) {
      const stbtt_packedchar& c = iconPacked[i];
      // The icon's own middle is -(yoff + yoff2) / 2. With capitals from 0 to 12 and an icon from
      // 0 to 18, the lift is 6 - 9 = -3 and the icon spans -3 to 15, centred on 6. Rounding keeps
      // the shift to whole pixels.
      const float lift = capitalMiddle + 0.5f * (c.yoff + c.yoff2);
      atlas->ranges_.push_back({iconPoints[i], {glyphOf(c, std::round(lift))}});
    }
    return atlas;
  }
  return nullptr;
}

// Testing `first` before subtracting keeps the unsigned difference from wrapping. The fallback
// needs printable ASCII to be the first range: '?' is 63, so its index there is 63 - 32 = 31.
const FontAtlas::Glyph& FontAtlas::Find(uint32_t codepoint) const {
  for (const Range& range : ranges_) {
    if (codepoint >= range.first && codepoint - range.first < range.glyphs.size()) {
      return range.glyphs[codepoint - range.first];
    }
  }
  return ranges_.front().glyphs['?' - ranges_.front().first];
}

void Font::SetFolder(std::filesystem::path folder) {
  Library& l = library();
  std::lock_guard lock(l.mutex);
  l.folder = std::move(folder);
  // Forgetting the attempts makes the next request read the files again, and the cleared atlases
  // are baked anew from them.
  l.tried = {};
  l.iconsTried = false;
  l.atlases.clear();
}

const FontAtlas* Font::Atlas(FontStyle style, int pixelSize) {
  Library& l = library();
  std::lock_guard lock(l.mutex);
  pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
  auto& slot = l.atlases[{style, pixelSize}];
  // Stamped on hits as well as misses, because this is what keeps an atlas in use from being
  // dropped.
  slot.usedAt = l.builds;
  if (!slot.atlas) {
    const std::vector<uint8_t>* face = l.Face(style);
    if (!face) return nullptr;
    slot.atlas = FontAtlas::Bake(*face, l.Icons(), pixelSize);
  }
  return slot.atlas.get();
}

void Font::BeginDrawListBuild() {
  Library& l = library();
  std::lock_guard lock(l.mutex);
  ++l.builds;
  // An atlas last used in build 10 survives build 130 (a difference of 120) and goes in build 131.
  std::erase_if(l.atlases,
                [&](const auto& entry) { return l.builds - entry.second.usedAt > kUnusedBuilds; });
}

size_t Font::atlasCount() {
  Library& l = library();
  std::lock_guard lock(l.mutex);
  return l.atlases.size();
}
