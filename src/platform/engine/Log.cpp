#include "platform/engine/Log.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

namespace Log {
namespace {

// The store's writer thread logs too.
std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}

Sink& CurrentSink() {
  static Sink sink;
  return sink;
}

void AppendHex(std::string& out, const char* prefix, unsigned char byte) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += prefix;
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0xf];
}

// The second byte of a C1 control character in UTF-8 (U+0080 to U+009F follow 0xC2), which some
// terminals obey like the escape character.
bool IsC1Tail(std::string_view line, size_t at) {
  if (at >= line.size()) return false;
  const auto byte = static_cast<unsigned char>(line[at]);
  return byte >= 0x80 && byte <= 0x9f;
}

// Keeps every message on exactly one line, so that readers of the log can split on newlines, and
// keeps text from files and the network from steering the terminal: control characters are
// written out as escapes ("\n", "\x1b", "\u009b").
std::string Printable(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      AppendHex(out, "\\x", byte);
    } else if (byte == 0xc2 && IsC1Tail(line, i + 1)) {
      AppendHex(out, "\\u00", static_cast<unsigned char>(line[++i]));
    } else {
      out += line[i];
    }
  }
  return out;
}

}  // namespace

void Write(std::string_view line) {
  const std::string text = Printable(line);
  const std::lock_guard lock(SinkMutex());
  if (CurrentSink()) {
    CurrentSink()(text);
    return;
  }
  std::fprintf(stderr, "%s\n", text.c_str());
}

Capture::Capture(Sink sink) {
  const std::lock_guard lock(SinkMutex());
  previous_ = std::exchange(CurrentSink(), std::move(sink));
}

Capture::~Capture() {
  const std::lock_guard lock(SinkMutex());
  CurrentSink() = std::move(previous_);
}

}  // namespace Log
