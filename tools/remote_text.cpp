// Shows the person who runs the game how the game reads a remote settings text: line by line, for
// the game manager and for the promotion loader, with where and why reading stops.
//
//   parking-remote-text FILE|http(s)://ADDRESS
//
// Exit status: 0 when the game manager's reader takes every line it needs, 1 when it would stop
// early or the text offers no settings, 2 when the text cannot be fetched or read (a file over the
// game's 64 KiB cap is refused as the game refuses such a body over HTTP).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/net/HttpClient.h"
#include "promotion/RemoteText.h"
#include "promotion/RequistWebtext.h"
#include "promotion/loadimages.h"

namespace {

constexpr int kReadsToTheEnd = 0;
constexpr int kStopsEarly = 1;
constexpr int kCannotRead = 2;

bool IsAddress(std::string_view source) {
  return source.starts_with("http://") || source.starts_with("https://");
}

// The text, or an error message.
bool Fetch(const std::string& source, std::string& text, std::string& error) {
  if (IsAddress(source)) {
    WebResponse response = HttpClient::FetchNow(source, WebRequest::Body::Text);
    if (!response.error.empty()) {
      error = "Error .. " + response.error;
      return false;
    }
    text = std::move(response.text);
    return true;
  }
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    error = "cannot open " + source;
    return false;
  }
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (text.size() > HttpClient::kTextCap) {
    // The game gives up on such a body before reading a line of it.
    error =
        "Error .. the body is over the cap of " + std::to_string(HttpClient::kTextCap) + " bytes";
    return false;
  }
  return true;
}

// The length of the UTF-8 sequence at the start of `s` and its code point, or 0 when it is not
// well formed.
size_t DecodeUtf8(std::string_view s, char32_t& code) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(0);
  const size_t length = lead < 0x80         ? 1
                        : lead >> 5 == 0x6  ? 2
                        : lead >> 4 == 0xE  ? 3
                        : lead >> 3 == 0x1E ? 4
                                            : 0;
  if (length == 0 || length > s.size()) return 0;
  code = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if (byte(i) >> 6 != 0x2) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kShortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// Characters that take no room or look like a plain space: a line that seems right may hold one.
bool IsInvisible(char32_t c) {
  return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0xA0) || c == 0xAD || c == 0x34F ||
         c == 0x61C || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5 || c == 0x180E ||
         (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
         (c >= 0x205F && c <= 0x206F) || c == 0x3000 || c == 0x3164 || c == 0xFEFF || c == 0xFFA0 ||
         (c >= 0xFFF9 && c <= 0xFFFB);
}

std::string Escaped(const char* format, unsigned value) {
  char escaped[16];
  std::snprintf(escaped, sizeof escaped, format, value);
  return escaped;
}

// A line as it stands, with line breaks, other control characters and invisible characters made
// visible, and bytes that are not UTF-8 shown one by one.
std::string Quoted(std::string_view line) {
  std::string out = "\"";
  while (!line.empty()) {
    char32_t code = 0;
    const size_t length = DecodeUtf8(line, code);
    if (length == 0) {
      out += Escaped("\\x%02x", static_cast<unsigned char>(line.front()));
      line.remove_prefix(1);
      continue;
    }
    if (code == '"' || code == '\\') {
      out += '\\';
      out += static_cast<char>(code);
    } else if (code < 0x80 && IsInvisible(code)) {
      out += Escaped("\\x%02x", static_cast<unsigned>(code));
    } else if (IsInvisible(code)) {
      out += Escaped("\\u{%04x}", static_cast<unsigned>(code));
    } else {
      out.append(line.substr(0, length));
    }
    line.remove_prefix(length);
  }
  return out + "\"";
}

void PrintLine(const remote_text::LineReport& r) {
  const std::string shown = r.line ? Quoted(*r.line) : std::string("(missing)");
  std::printf("  line %zu  %-22s %-8s %s", r.index, r.field, remote_text::FormName(r.form),
              shown.c_str());
  if (r.problem.empty()) {
    std::printf("  ok\n");
  } else {
    std::printf("  STOPS: %s\n", r.problem.c_str());
  }
}

template <class Target, size_t N>
bool Report(const char* reader, const std::array<remote_text::Line<Target>, N>& layout,
            std::string_view text, const char* afterComplete) {
  std::printf("%s (%zu lines needed):\n", reader, N);
  Target target;
  const remote_text::Outcome outcome = remote_text::Read<Target>(layout, text, target, PrintLine);
  if (outcome.complete) {
    std::printf("  reads to the end: %s\n", afterComplete);
  } else {
    std::printf(
        "  stops after %zu fields: those keep their new values, the rest keep the scene's, and "
        "no flag is set\n",
        outcome.assigned);
  }
  return outcome.complete;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: parking-remote-text FILE|http(s)://ADDRESS\n");
    return kCannotRead;
  }
  std::string fetched;
  std::string error;
  if (!Fetch(argv[1], fetched, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return kCannotRead;
  }
  const std::string_view text = remote_text::WithoutByteOrderMark(fetched);
  if (text.size() != fetched.size()) {
    std::printf("a UTF-8 byte-order mark starts the text: the game drops it, and so does this\n");
  }
  const size_t lines = remote_text::SplitLines(text).size();
  std::printf("%zu bytes, %zu lines\n", text.size(), lines);
  if (remote_text::OffersNothing(text)) {
    std::printf("the body is exactly \"0\": no settings are offered (both readers set errorYes)\n");
    return kStopsEarly;
  }
  const bool managerComplete =
      Report("game manager", kGamemanagerRemoteLayout, text,
             "the interval is saved and the promotion picture is fetched in level scenes");
  Report("promotion loader", kLoadimagesRemoteLayout, text,
         "the picture is fetched when isichharapp is true");
  return managerComplete ? kReadsToTheEnd : kStopsEarly;
}
