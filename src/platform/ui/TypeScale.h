#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

// The game's text sizes, in canvas units of the reference resolution. Each step from body text up
// is about 1.2 times the one below, so a screen's hierarchy reads at a glance: captions under
// values, body text, button labels, titles, panel headings, screen titles, and the one huge
// countdown figure. The caption is the smallest text a phone shows: at a canvas's least scale
// (Canvas::minimumScale, 2/3) it draws at 12 CSS pixels, so it sits just under body text.
// Every label of the scenes and of the code uses one of these (a test holds the scene files to
// it), so screens made at different times still look like one game.
namespace type_scale {

inline constexpr int32_t kCaption = 18;
inline constexpr int32_t kBody = 19;
inline constexpr int32_t kLabel = 23;
inline constexpr int32_t kTitle = 27;
inline constexpr int32_t kHeading = 33;
inline constexpr int32_t kDisplay = 40;
inline constexpr int32_t kCountdown = 72;

inline constexpr std::array kSizes{kCaption, kBody, kLabel, kTitle, kHeading, kDisplay, kCountdown};

constexpr bool OnScale(int32_t size) {
  return std::find(kSizes.begin(), kSizes.end(), size) != kSizes.end();
}

}  // namespace type_scale
