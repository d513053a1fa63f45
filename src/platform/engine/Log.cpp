#include "platform/engine/Log.h"

#include <cstdio>
#include <string>
#include <utility>

namespace Log {
namespace {

Sink& CurrentSink() {
  static Sink sink;
  return sink;
}

// Keeps every message on exactly one line, so that readers of the log can split on newlines.
std::string OneLine(std::string_view line) {
  std::string out(line);
  for (char& c : out) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return out;
}

}  // namespace

void Write(std::string_view line) {
  const std::string text = OneLine(line);
  if (CurrentSink()) {
    CurrentSink()(text);
    return;
  }
  std::fprintf(stderr, "%s\n", text.c_str());
}

Capture::Capture(Sink sink) : previous_(std::exchange(CurrentSink(), std::move(sink))) {}

Capture::~Capture() {
  CurrentSink() = std::move(previous_);
}

}  // namespace Log
