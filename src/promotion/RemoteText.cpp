/*
 * Cuts a text into lines and decides whether a line can be taken as text, a 32-bit integer or a
 * boolean. The Read template asks ProblemWith first and then parses the same line again for its
 * value without checking, so an empty problem must guarantee that ParseInteger or ParseBoolean
 * succeeds. The lines are views into the caller's text, which has to outlive them.
 */
#include "promotion/RemoteText.h"

#include <cctype>
#include <charconv>

namespace remote_text {

namespace {

bool IsSpace(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string_view TrimSpace(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Only `a` is folded, so `b` must be given in lower case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    // Skips the second half of "\r\n", so "a\r\nb" gives two lines, not three.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Runs for empty text too, so the result holds at least one line.
  lines.push_back(text.substr(start));
  return lines;
}

std::optional<int32_t> ParseInteger(std::string_view line) {
  std::string_view digits = TrimSpace(line);
  const bool plus = !digits.empty() && digits.front() == '+';
  if (plus) digits.remove_prefix(1);  // from_chars takes a minus only
  // A digit must follow the plus; otherwise "+-5" would reach from_chars as "-5" and be taken.
  if (digits.empty() || (plus && !std::isdigit(static_cast<unsigned char>(digits.front())))) {
    return std::nullopt;
  }
  int32_t value = 0;
  const char* end = digits.data() + digits.size();
  const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
  // Refuses both 2147483648, which overflows, and "12x", where parsing stops before the end.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<bool> ParseBoolean(std::string_view line) {
  const std::string_view word = TrimSpace(line);
  if (EqualsIgnoringCase(word, "true")) return true;
  if (EqualsIgnoringCase(word, "false")) return false;
  return std::nullopt;
}

const char* FormName(Form form) {
  switch (form) {
    case Form::Text:
      return "text";
    case Form::Integer:
      return "integer";
    case Form::Boolean:
      return "boolean";
  }
  return "unknown";
}

std::string ProblemWith(std::optional<std::string_view> line, Form form) {
  if (!line) return "the text has no such line";
  switch (form) {
    case Form::Text:
      return {};
    case Form::Integer:
      return ParseInteger(*line) ? std::string() : "not a 32-bit whole number";
    case Form::Boolean:
      return ParseBoolean(*line) ? std::string() : "not true or false";
  }
  return {};
}

}  // namespace remote_text
