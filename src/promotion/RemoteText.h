#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The remote settings text: a line-based file fetched over HTTP that steers the promotion, the
// rate button and the interstitial pacing. Lines end at "\r\n", a lone "\r" or a lone "\n"; lines
// are kept exactly (no trimming), empty ones count, and a break at the very end adds an empty last
// line. A body of exactly "0" means that no settings are offered.
namespace remote_text {

std::vector<std::string_view> SplitLines(std::string_view text);

// Editors on some systems start a UTF-8 file with a byte-order mark; it is not part of line 0.
inline std::string_view WithoutByteOrderMark(std::string_view body) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  if (body.starts_with(kMark)) body.remove_prefix(kMark.size());
  return body;
}

inline bool OffersNothing(std::string_view body) {
  return body == "0";
}

// A 32-bit signed decimal with an optional sign, white space allowed around it.
std::optional<int32_t> ParseInteger(std::string_view line);
// "true" or "false" in any case, white space allowed around it; nothing else (not 1 or 0).
std::optional<bool> ParseBoolean(std::string_view line);

enum class Form { Text, Integer, Boolean };
const char* FormName(Form form);

// One line of a layout: the field it sets on the reader's record and how it is written.
template <class Target>
struct Line {
  using Member = std::variant<std::string Target::*, int32_t Target::*, bool Target::*>;
  const char* field;
  Member member;

  Form form() const { return static_cast<Form>(member.index()); }
};

// How one line was read, for the checker tool.
struct LineReport {
  size_t index;
  const char* field;
  Form form;
  std::optional<std::string_view> line;  // nullopt: the text has no such line
  std::string problem;                   // empty when the line was taken
};

// Why reading stopped, if it did.
struct Outcome {
  size_t assigned = 0;    // fields set, from line 0 on
  bool complete = false;  // every line of the layout was taken
};

using Observer = std::function<void(const LineReport&)>;

// The problem with a line of the given form, or empty when it reads.
std::string ProblemWith(std::optional<std::string_view> line, Form form);

// Assigns the layout's fields in line order and stops at the first missing or malformed line;
// fields set before it keep their new values.
template <class Target>
Outcome Read(std::span<const Line<Target>> layout, std::string_view text, Target& target,
             const Observer& observe = {}) {
  const std::vector<std::string_view> lines = SplitLines(text);
  Outcome outcome;
  for (size_t i = 0; i < layout.size(); ++i) {
    const Line<Target>& entry = layout[i];
    const auto line = i < lines.size() ? std::optional(lines[i]) : std::nullopt;
    std::string problem = ProblemWith(line, entry.form());
    if (observe) observe({i, entry.field, entry.form(), line, problem});
    if (!problem.empty()) return outcome;
    std::visit(
        [&](auto member) {
          using Value = std::remove_reference_t<decltype(target.*member)>;
          if constexpr (std::is_same_v<Value, std::string>) {
            target.*member = std::string(*line);
          } else if constexpr (std::is_same_v<Value, int32_t>) {
            target.*member = *ParseInteger(*line);
          } else {
            target.*member = *ParseBoolean(*line);
          }
        },
        entry.member);
    ++outcome.assigned;
  }
  outcome.complete = true;
  return outcome;
}

}  // namespace remote_text
