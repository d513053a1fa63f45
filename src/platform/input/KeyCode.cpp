/*
 * Maps keys to their US names and back through one table, indexed in one direction and searched in
 * the other. The table has no entry for None, so a key's name sits at its value minus one.
 */
#include "platform/input/KeyCode.h"

#include <array>

namespace {

// In KeyCode order, from A.
constexpr std::array<std::string_view, kKeyCount - 1> kNames{
    "A",           "B",         "C",          "D",        "E",         "F",   "G",
    "H",           "I",         "J",          "K",        "L",         "M",   "N",
    "O",           "P",         "Q",          "R",        "S",         "T",   "U",
    "V",           "W",         "X",          "Y",        "Z",         "0",   "1",
    "2",           "3",         "4",          "5",        "6",         "7",   "8",
    "9",           "Space",     "Enter",      "Escape",   "Backspace", "Tab", "Left Shift",
    "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt", "Up",  "Down",
    "Left",        "Right",     "F1",         "F2",       "F3",        "F4",  "F5",
    "F6",          "F7",        "F8",         "F9",       "F10",       "F11", "F12"};

}  // namespace

std::string_view KeyName(KeyCode key) {
  const size_t index = static_cast<size_t>(key);
  // Without the zero test, None would wrap to a huge index below.
  if (index == 0 || index >= kKeyCount) return {};
  return kNames[index - 1];
}

KeyCode KeyNamed(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    // Matching is exact: "Enter" at index 37 gives 38, KeyCode::Return, while "enter" or "Return"
    // finds nothing.
    if (kNames[i] == name) return static_cast<KeyCode>(i + 1);
  }
  return KeyCode::None;
}
