#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Icon.h"
#include "platform/ui/TypeScale.h"

enum class TextAnchor : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class TextEffect : uint8_t { None, Shadow, Outline };

template <>
struct EnumNames<TextAnchor> {
  static constexpr std::array names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                    "MiddleLeft", "MiddleCenter", "MiddleRight",
                                    "LowerLeft",  "LowerCenter",  "LowerRight"};
};
template <>
struct EnumNames<TextEffect> {
  static constexpr std::array names{"None", "Shadow", "Outline"};
};

// A text label in DejaVu Sans, optionally led by an `icon` (a button's pictogram beside its word,
// or alone when the label has no text). Icons may also sit inside the text (IconGlyph). Lines break
// at "\n" and, when `wrap` is set, between words that would run past the rectangle. The glyphs are
// baked at the size they appear on screen, so text stays crisp at any canvas scale. A shadow or
// outline in `effectColor` keeps it readable over the 3D view. Setting the same content again costs
// nothing, and new content reuses the buffer, so labels that change every frame do not allocate.
class Text : public Graphic {
 public:
  int32_t fontSize = type_scale::kBody;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;
  bool wrap = true;
  TextEffect effect = TextEffect::None;
  Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  glm::vec2 effectDistance{1.0f, -1.0f};
  Icon icon = Icon::None;

  Text() { color = {0.196f, 0.196f, 0.196f, 1.0f}; }

  const std::string& text() const { return text_; }
  void setText(std::string_view text) {
    if (text_ != text) text_.assign(text);
  }

  void Build(DrawList& list, const UiRect& rect, float canvasScale) const override;
  // The whole pixel size the glyphs are baked at on a canvas of this scale: never under the size
  // asked for, so that a label keeps its least size on a screen of any density.
  int PixelSize(float canvasScale) const;

  // What is drawn: the icon, a space when there is text too, and the text.
  std::string_view drawn() const;

  // Lines as laid out in the latest build (for tests and for measuring).
  struct Line {
    size_t begin = 0, end = 0;  // byte range in drawn()
    float width = 0.0f;         // in pixels
  };
  const std::vector<Line>& lines() const { return lines_; }

 private:
  friend struct TextFields;
  void BreakLines(const FontAtlas& atlas, float maxWidth) const;
  void EmitLines(DrawList& list, const UiRect& rect, const FontAtlas& atlas, float scale,
                 glm::vec2 offset, uint32_t rgba) const;

  std::string text_;
  mutable std::string drawn_;  // icon and text, kept in step with them by drawn()
  mutable std::vector<Line> lines_;
};

// Sets the content of a label that a scene may leave unset.
inline void SetText(const Ref<Text>& label, std::string_view text) {
  if (label) label->setText(text);
}
