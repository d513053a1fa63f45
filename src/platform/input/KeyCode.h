#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The keys the game can ask about, independent of any device layer. A key is known by its place
// on the keyboard and named after the key in that place on a US layout (KeyCode::W is the key
// left of E, whatever letter the player's layout gives it).
enum class KeyCode : uint8_t {
  None,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

constexpr size_t kKeyCount = static_cast<size_t>(KeyCode::Count);

// The key's US name ("W", "7", "Space", "Left Shift", "Up", "F5"): what a save keeps, since it
// never changes with the layout. Empty for None.
std::string_view KeyName(KeyCode key);
// The key of that name; None for a name no key has.
KeyCode KeyNamed(std::string_view name);
