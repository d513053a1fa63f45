#include "platform/ui/Icon.h"

namespace {

// Material Design Icons 1.6 code points, in the order of `Icon` after None.
constexpr std::array<uint32_t, EnumNames<Icon>::names.size() - 1> kCodepoints{
    0xF3E4,  // pause
    0xF100,  // camera
    0xF298,  // gas-station
    0xF647,  // gas-cylinder
    0xF178,  // coin
    0xF4CE,  // star
    0xF33E,  // lock
    0xF493,  // settings
    0xF57E,  // volume-high
    0xF581,  // volume-off
    0xF387,  // music-note
    0xF38A,  // music-note-off
    0xF04D,  // arrow-left
    0xF40A,  // play
    0xF459,  // replay
    0xF4AD,  // skip-next
    0xF2DC,  // home
    0xF156,  // close
    0xF2A1,  // gift
    0xF567,  // video
    0xF110,  // cart
    0xF12C,  // check
    0xF2D7,  // help-circle
    0xF279,  // format-list-bulleted
    0xF054,  // arrow-right
    0xF3D8,  // palette
    0xF128,  // chart-bar
    0xF425,  // power
    0xF30C,  // keyboard
    0xF297,  // gamepad-variant
    0xF4D4,  // steering
    0xF475,  // screen-rotation
    0xF10B,  // car
    0xF51B,  // timer
    0xF13F,  // chevron-double-up
    0xF3C3,  // octagon (a stop sign's shape)
};

// Every code point above lies in U+F000 … U+FFFF: three UTF-8 bytes each.
constexpr auto kGlyphs = [] {
  std::array<std::array<char, 3>, kCodepoints.size()> glyphs{};
  for (size_t i = 0; i < kCodepoints.size(); ++i) {
    const uint32_t cp = kCodepoints[i];
    glyphs[i] = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                 static_cast<char>(0x80 | (cp & 0x3F))};
  }
  return glyphs;
}();

}  // namespace

std::array<uint32_t, EnumNames<Icon>::names.size() - 1> IconCodepoints() {
  return kCodepoints;
}

std::string_view IconGlyph(Icon icon) {
  if (icon == Icon::None) return {};
  const auto& glyph = kGlyphs[static_cast<size_t>(icon) - 1];
  return {glyph.data(), glyph.size()};
}
