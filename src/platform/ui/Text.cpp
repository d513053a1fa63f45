/*
 * Lays a label out in the pixels of a font atlas and emits a textured quad for each visible glyph.
 * Build chooses the atlas size, has BreakLines fill `lines_` with byte ranges into the drawn
 * string, then runs EmitLines for the effect's copies and once more for the text. The ranges hold
 * only for the string and atlas they were measured with, so BreakLines has to run before
 * EmitLines.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/engine/ComponentRegistry.h"

namespace {

// Decodes one UTF-8 sequence at `i` and moves past it; malformed bytes read as '?'.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t lead = byte(i);
  // The lead byte's top bits give the length: 0xE2 shifted right by 4 is 14, so three bytes. A
  // continuation byte in lead position gives 0.
  size_t length = lead < 0x80         ? 1
                  : (lead >> 5) == 6  ? 2
                  : (lead >> 4) == 14 ? 3
                  : (lead >> 3) == 30 ? 4
                                      : 0;
  if (length == 0 || i + length > s.size()) {
    // Moving on by one byte guarantees progress in the callers' loops and lets decoding pick up
    // again at the next byte.
    ++i;
    return '?';
  }
  // The mask drops the length bits: for two bytes it is 0x1F, so 0xC3 0xA9 gives 3, then 3 * 64 +
  // 0x29 = 0xE9.
  uint32_t cp = length == 1 ? lead : lead & (0x7Fu >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return '?';
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += length;
  return cp;
}

float Advance(const FontAtlas& atlas, std::string_view s, size_t begin, size_t end) {
  float width = 0.0f;
  for (size_t i = begin; i < end;) width += atlas.Find(NextCodepoint(s, i)).advance;
  return width;
}

float HorizontalFactor(TextAnchor a) {
  // Relies on TextAnchor listing three columns for each row: 5 has column 2 and row 1, so the
  // factors are 1 across and 0.5 down. Reordering the enum would break both functions.
  return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}

float VerticalFactor(TextAnchor a) {
  return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;  // 0 upper, 0.5 middle, 1 lower
}

}  // namespace

// With an icon, the view points into `drawn_`, which is rebuilt only when the icon or the words
// differ from what it holds; a rebuild ends earlier views.
std::string_view Text::drawn() const {
  if (icon == Icon::None) return text_;
  const std::string_view glyph = IconGlyph(icon);
  const size_t lead = glyph.size() + (text_.empty() ? 0 : 1);
  // The size is tested first because compare throws when its start lies past the string's end.
  if (drawn_.size() != lead + text_.size() || drawn_.compare(0, glyph.size(), glyph) != 0 ||
      drawn_.compare(lead, std::string::npos, text_) != 0) {
    drawn_.assign(glyph);
    if (!text_.empty()) drawn_.append(" ").append(text_);
  }
  return drawn_;
}

void Text::BreakLines(const FontAtlas& atlas, float maxWidth) const {
  lines_.clear();
  const std::string_view s = drawn();
  size_t lineStart = 0;
  // The `<=` gives empty text one line, and text ending in a newline an empty last line.
  while (lineStart <= s.size()) {
    size_t lineEnd = s.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = s.size();
    // Within one hard line, break before words that would overflow.
    size_t begin = lineStart;
    while (true) {
      size_t end = lineEnd;
      float width = Advance(atlas, s, begin, end);
      if (wrap && end > begin && width > maxWidth) {
        // Walks back from the end to the last space whose left part fits. For "one two three" with
        // room for "one two", that is the space at 7: the line is 0 to 7 and the next begins at 8.
        // `space > begin` also keeps `space - 1` from wrapping around.
        size_t space = s.rfind(' ', end - 1);
        while (space != std::string_view::npos && space > begin &&
               Advance(atlas, s, begin, space) > maxWidth) {
          space = s.rfind(' ', space - 1);
        }
        if (space != std::string_view::npos && space > begin) {
          end = space;
          width = Advance(atlas, s, begin, end);
        }
      }
      lines_.push_back({begin, end, width});
      if (end >= lineEnd) break;
      begin = end + 1;  // past the space
    }
    lineStart = lineEnd + 1;
  }
}

void Text::EmitLines(DrawList& list, const UiRect& rect, const FontAtlas& atlas, float scale,
                     glm::vec2 offset, uint32_t rgba) const {
  const std::string_view s = drawn();
  const float unitsPerPixel = 1.0f / scale;
  const float lineStep = atlas.lineHeight() * lineSpacing;
  const float blockHeight = lineStep * static_cast<float>(lines_.size());
  const glm::vec2 size = rect.size() * scale;  // the rectangle in pixels
  // Measured upward from the rectangle's bottom: in a height of 100, a block of 40 has its top at
  // 100 for upper, 70 for middle and 40 for lower.
  const float top = size.y - (size.y - blockHeight) * VerticalFactor(alignment);
  const Texture* texture = &atlas.texture();
  for (size_t n = 0; n < lines_.size(); ++n) {
    const Line& line = lines_[n];
    glm::vec2 pen((size.x - line.width) * HorizontalFactor(alignment),
                  top - atlas.ascent() - lineStep * static_cast<float>(n));
    pen = glm::floor(pen) + offset;
    // Snap each line's start to a whole screen pixel so that glyphs stay sharp.
    const glm::vec2 origin = rect.ToScreen(rect.min + pen * unitsPerPixel);
    // One shift serves the whole line, so the spacing of its glyphs is untouched.
    const glm::vec2 snap = glm::round(origin) - origin;
    for (size_t i = line.begin; i < line.end;) {
      const FontAtlas::Glyph& g = atlas.Find(NextCodepoint(s, i));
      // Glyphs without an area, such as a blank, only move the pen.
      if (g.max.x > g.min.x) {
        // Only the drawn position is rounded; the pen keeps its fractions, so rounding errors do
        // not add up along the line.
        const glm::vec2 at(std::round(pen.x), pen.y);  // whole pixels keep the glyph sharp
        const glm::vec2 lo = rect.min + (at + g.min) * unitsPerPixel;
        const glm::vec2 hi = rect.min + (at + g.max) * unitsPerPixel;
        const glm::vec2 corners[4] = {rect.ToScreen(lo) + snap, rect.ToScreen({hi.x, lo.y}) + snap,
                                      rect.ToScreen(hi) + snap, rect.ToScreen({lo.x, hi.y}) + snap};
        list.Quad(texture, corners, g.uv, rgba);
      }
      pen.x += g.advance;
    }
  }
}

int Text::PixelSize(float canvasScale) const {
  // A hair under a whole size is that size: a scale that is 1 to rounding stays crisp.
  constexpr float kSlack = 1e-3f;
  // Size 20 at scale 1.1 gives 22, and at 1.00001 it gives 20 where a bare ceil would give 21.
  return static_cast<int>(std::ceil(static_cast<float>(fontSize) * canvasScale - kSlack));
}

void Text::Build(DrawList& list, const UiRect& rect, float canvasScale) const {
  if ((text_.empty() && icon == Icon::None) || fontSize <= 0) return;
  const int pixels = PixelSize(canvasScale);
  const FontAtlas* atlas = Font::Atlas(fontStyle, pixels);
  if (!atlas) return;
  // Atlas pixels per canvas unit, taken from the rounded size and not from `canvasScale`, so
  // rounding the font up does not enlarge the text on the canvas.
  const float scale = static_cast<float>(pixels) / static_cast<float>(fontSize);
  BreakLines(*atlas, rect.size().x * scale);
  const uint32_t rgba = PackedColor(rect, color);
  if (effect != TextEffect::None) {
    const uint32_t shade = PackedColor(rect, effectColor);
    const glm::vec2 d = glm::round(effectDistance * scale);
    if (effect == TextEffect::Shadow) {
      EmitLines(list, rect, *atlas, scale, d, shade);
    } else {
      // The outline is four copies on the diagonals; abs makes the sign of `effectDistance`
      // irrelevant here, while the shadow keeps it. Copies enter the list ahead of the text
      // itself.
      for (const glm::vec2 sign :
           {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(1, -1), glm::vec2(-1, -1)}) {
        EmitLines(list, rect, *atlas, scale, glm::abs(d) * sign, shade);
      }
    }
  }
  EmitLines(list, rect, *atlas, scale, glm::vec2(0.0f), rgba);
}

struct TextFields {
  static constexpr auto text = &Text::text_;
};

namespace {

const ComponentRegistration<Text> registration(
    "Text",
    "A text label, optionally led by an icon; lines break at \"\\n\" and, with wrap, between "
    "words.",
    [](auto& type) {
      type.Field("text", TextFields::text, "The words shown.")
          .Field("color", InheritedField<Text>(&Graphic::color), "The text's colour.")
          .Field("raycastTarget", InheritedField<Text>(&Graphic::raycastTarget),
                 "Whether the text catches pointers.")
          .Field("fontSize", &Text::fontSize, "Size in canvas units.")
          .Field("fontStyle", &Text::fontStyle, "Normal or Bold.")
          .Field("alignment", &Text::alignment, "Where the lines sit in the rectangle.")
          .Field("lineSpacing", &Text::lineSpacing, "Line height as a multiple of the font's.")
          .Field("wrap", &Text::wrap,
                 "Breaks lines between words that would run past the rectangle.")
          .Field("effect", &Text::effect,
                 "A shadow or outline that keeps the text readable over the 3D view.")
          .Field("effectColor", &Text::effectColor, "The shadow's or outline's colour.")
          .Field("effectDistance", &Text::effectDistance,
                 "How far the shadow or outline is offset, in canvas units.")
          .Field("icon", &Text::icon,
                 "A pictogram before the text, or alone when there is no text.");
    });

}  // namespace
