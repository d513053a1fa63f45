#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The player's number conventions, from the system's locale settings (LC_ALL, then LC_NUMERIC,
// then LANG): "en_GB.UTF-8" groups thousands with ",", "de_DE" with ".", "fr_FR" with a space.
// Without a language setting (or with "C"/"POSIX") numbers are grouped the English way.
namespace locale {

std::string_view GroupSeparator();
// Digits in threes from the right, joined by the player's group separator: "1,234,567".
std::string Grouped(int32_t amount);

}  // namespace locale
