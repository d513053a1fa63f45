#pragma once

#include <string_view>

// The player's number conventions, from the system's locale settings (LC_ALL, then LC_NUMERIC,
// then LANG): "en_GB.UTF-8" groups thousands with ",", "de_DE" with ".", "fr_FR" with a space.
// Without a language setting (or with "C"/"POSIX") numbers are grouped the English way.
namespace locale {

std::string_view GroupSeparator();

}  // namespace locale
