#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/engine/FieldCodec.h"

// The UI's pictograms, glyphs of the Material Design Icons font. They are baked into every text
// atlas beside the letters, so a label can carry an icon inline ("1,500" and a coin) and a
// button's label can lead with one.
enum class Icon : uint8_t {
  None,
  Pause,
  Camera,
  Fuel,
  Can,
  Coin,
  Star,
  Lock,
  Settings,
  Sound,
  SoundOff,
  Music,
  MusicOff,
  Back,
  Play,
  Retry,
  Next,
  Home,
  Close,
  Gift,
  Video,
  Cart,
  Check,
  Help,
  Levels,
  Forward,
  Colours,
  Statistics,
  Quit,
  Keyboard,
  Gamepad,
  Steering,
  Tilt,
  Car,
  Timer,
  Accelerator,
  Brake,
};

template <>
struct EnumNames<Icon> {
  static constexpr std::array names{
      "None",        "Pause",    "Camera",  "Fuel",     "Can",     "Coin",     "Star",
      "Lock",        "Settings", "Sound",   "SoundOff", "Music",   "MusicOff", "Back",
      "Play",        "Retry",    "Next",    "Home",     "Close",   "Gift",     "Video",
      "Cart",        "Check",    "Help",    "Levels",   "Forward", "Colours",  "Statistics",
      "Quit",        "Keyboard", "Gamepad", "Steering", "Tilt",    "Car",      "Timer",
      "Accelerator", "Brake"};
};

// The code point of each icon in the icon font, by `Icon` value (None has none).
std::array<uint32_t, EnumNames<Icon>::names.size() - 1> IconCodepoints();
// The icon as UTF-8, for putting it into a label's text; empty for None.
std::string_view IconGlyph(Icon icon);
