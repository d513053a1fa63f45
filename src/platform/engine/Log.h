#pragma once

#include <functional>
#include <string_view>

// The diagnostic log: one line per message, on stderr unless a test captures it. Control
// characters in a message (a newline, an escape sequence from a file) are written as escapes.
namespace Log {

using Sink = std::function<void(std::string_view line)>;

void Write(std::string_view line);

// Replaces the output for the lifetime of the returned guard (tests read what the game logs).
class Capture {
 public:
  explicit Capture(Sink sink);
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

 private:
  Sink previous_;
};

}  // namespace Log
