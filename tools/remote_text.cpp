// Shows the person who runs the game how the game reads a remote settings text: line by line, for
// the game manager and for the promotion loader, with where and why reading stops.
//
//   parking-remote-text FILE|http(s)://ADDRESS
//
// Exit status: 0 when the game manager's reader takes every line it needs, 1 when it would stop
// early or the text offers no settings, 2 when the text cannot be fetched or read.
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
  return true;
}

// A line as it stands, with line breaks and other control characters made visible.
std::string Quoted(std::string_view line) {
  std::string out = "\"";
  for (unsigned char c : line) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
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
  std::string text;
  std::string error;
  if (!Fetch(argv[1], text, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return kCannotRead;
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
