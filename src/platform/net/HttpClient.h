#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/engine/Subsystem.h"
#include "platform/net/WebRequest.h"

class Engine;

// How long a transfer may take before it is given up.
struct HttpTimeouts {
  std::chrono::seconds connect{10};
  // Given up when less than HttpClient::kStallBytesPerSecond arrive for this long.
  std::chrono::seconds stall{15};
  std::chrono::seconds textTotal{30};
  std::chrono::seconds imageTotal{60};
};

// Runs GET transfers on a worker thread (many at once), so that no frame ever waits for the
// network, and completes them at the start of a frame on the main thread. The engine makes it on
// the first request, and only then is libcurl loaded (CurlLibrary.h), on the worker thread; when
// it cannot be, each request ends as a network error that says so.
// Bodies are capped: text at 64 KiB, pictures at 8 MiB and 4096 x 4096 pixels; the headers of a
// response at 64 KiB. No transfer outlives its timeouts, so a server that never answers or drips
// its answer cannot hold a request open for the rest of the game.
class HttpClient : public Subsystem {
 public:
  static constexpr size_t kTextCap = 64 * 1024;
  static constexpr size_t kImageCap = 8 * 1024 * 1024;
  static constexpr int kMaxImageSide = 4096;
  static constexpr size_t kHeaderCap = 64 * 1024;

  static constexpr HttpTimeouts kTimeouts{};
  static constexpr long kStallBytesPerSecond = 1;

  explicit HttpClient(Engine& engine);
  ~HttpClient() override;

  // Applies to requests sent from now on (tests shorten them).
  void setTimeouts(const HttpTimeouts& timeouts) { timeouts_ = timeouts; }

  void Send(std::shared_ptr<WebRequest> request);
  void CompleteAsyncWork() override;

  // For command-line tools without an engine: fetches and waits.
  static WebResponse FetchNow(const std::string& url, WebRequest::Body body);

 private:
  struct Worker;
  std::unique_ptr<Worker> worker_;
  HttpTimeouts timeouts_ = kTimeouts;
};
