#pragma once

#include <memory>
#include <string>

#include "platform/engine/Subsystem.h"
#include "platform/net/WebRequest.h"

class Engine;

// Runs GET transfers on a worker thread (many at once), so that no frame ever waits for the
// network, and completes them at the start of a frame on the main thread.
// Bodies are capped: text at 64 KiB, pictures at 8 MiB and 4096 x 4096 pixels.
class HttpClient : public Subsystem {
 public:
  static constexpr size_t kTextCap = 64 * 1024;
  static constexpr size_t kImageCap = 8 * 1024 * 1024;
  static constexpr int kMaxImageSide = 4096;

  explicit HttpClient(Engine& engine);
  ~HttpClient() override;

  void Send(std::shared_ptr<WebRequest> request);
  void CompleteAsyncWork() override;

  // For command-line tools without an engine: fetches and waits.
  static WebResponse FetchNow(const std::string& url, WebRequest::Body body);

 private:
  struct Worker;
  std::unique_ptr<Worker> worker_;
};
