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
