// Feeds arbitrary bodies to the remote settings text reader and checks what must always hold.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "promotion/RemoteText.h"

namespace {

struct Every {
  std::string text;
  int32_t number = 0;
  bool flag = false;
};

// Nine lines share three fields, so later lines write to a field that an earlier one may already
// have set.
constexpr std::array<remote_text::Line<Every>, 9> kLayout{{
    {"text", &Every::text},
    {"number", &Every::number},
    {"flag", &Every::flag},
    {"text", &Every::text},
    {"number", &Every::number},
    {"flag", &Every::flag},
    {"number", &Every::number},
    {"number", &Every::number},
    {"text", &Every::text},
}};

// Unlike assert, this still stops the run when NDEBUG is defined.
void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const auto lines = remote_text::SplitLines(body);
  size_t breaks = 0;
  // Counts line ends independently of SplitLines, with "\r\n" as one: "a\r\nb\rc" has two breaks
  // and so three lines, and an empty body has one line.
  for (size_t i = 0; i < size; ++i) {
    if (body[i] == '\n' || body[i] == '\r') {
      if (body[i] == '\r' && i + 1 < size && body[i + 1] == '\n') ++i;
      ++breaks;
    }
  }
  Require(lines.size() == breaks + 1);
  size_t characters = 0;
  for (std::string_view line : lines) {
    Require(line.find_first_of("\r\n") == std::string_view::npos);
    characters += line.size();
    // Compares values, not text: a parsed number written out again must parse to itself.
    if (const auto number = remote_text::ParseInteger(line)) {
      Require(remote_text::ParseInteger(std::to_string(*number)) == number);
    }
  }
  // Line ends belong to no line, so the lines together can't be longer than the body.
  Require(characters <= size);

  Every every;
  const remote_text::Outcome outcome = remote_text::Read<Every>(kLayout, body, every);
  Require(outcome.assigned <= kLayout.size());
  // Complete must mean that all nine lines were assigned, no fewer.
  Require(outcome.complete == (outcome.assigned == kLayout.size()));
  return 0;
}
