/*
 * Formats whole numbers with the thousands separator of the player's language. The environment is
 * read again on each call, reduced to a language code and looked up in a small table, with a comma
 * as the fallback.
 */
#include "platform/app/Locale.h"

#include <array>
#include <cstdlib>

namespace {

struct Grouping {
  std::string_view language;
  std::string_view separator;
};

// Languages that do not group with a comma; every other one does.
constexpr std::array kGroupings{
    Grouping{"de", "."}, Grouping{"nl", "."}, Grouping{"it", "."}, Grouping{"es", "."},
    Grouping{"pt", "."}, Grouping{"da", "."}, Grouping{"tr", "."}, Grouping{"id", "."},
    Grouping{"el", "."}, Grouping{"ro", "."}, Grouping{"fr", " "}, Grouping{"ru", " "},
    Grouping{"pl", " "}, Grouping{"cs", " "}, Grouping{"sv", " "}, Grouping{"fi", " "},
    Grouping{"nb", " "}, Grouping{"uk", " "}, Grouping{"hu", " "}, Grouping{"sk", " "},
};

// The language part of a locale name: "de" of "de_CH.UTF-8@euro".
std::string_view LanguageOf(std::string_view name) {
  // Without a suffix the search gives npos and the whole name is kept, so "C" stays "C", matches
  // no entry and gets the comma.
  return name.substr(0, name.find_first_of("_.@"));
}

std::string_view NumericLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset and the next one is tried.
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

}  // namespace

std::string_view locale::GroupSeparator() {
  const std::string_view language = LanguageOf(NumericLocaleName());
  for (const Grouping& grouping : kGroupings) {
    if (grouping.language == language) return grouping.separator;
  }
  return ",";
}

std::string locale::Grouped(int32_t amount) {
  const std::string digits = std::to_string(amount);
  const size_t first = amount < 0 ? 1 : 0;  // the sign stays in front
  const std::string_view separator = GroupSeparator();
  std::string out = digits.substr(0, first);
  for (size_t i = first; i < digits.size(); ++i) {
    // For 1234567 this adds a separator where 6 and then 3 digits remain, giving 1,234,567.
    // Testing against the first digit keeps 123456 from starting with one.
    if (i > first && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}
