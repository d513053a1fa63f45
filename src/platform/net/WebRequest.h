#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AsyncOperation.h"

// Pixels of a downloaded picture, 8-bit RGBA rows from the top; the renderer makes a texture of it.
struct DecodedImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgba;
};

// What a finished GET brought back.
struct WebResponse {
  int64_t responseCode = 0;   // 0 when no HTTP answer came
  bool networkError = false;  // no answer, a refused or broken transfer, a body over its cap
  std::string error;          // empty on success
  std::string text;           // the body
  DecodedImage image;         // for picture requests that decoded
};

// An HTTP GET whose body is buffered in memory. Sent with SendWebRequest(), it runs off the main
// thread; routines await it and resume in the frame after it completed:
//   auto w = WebRequest::Get(url);
//   co_await w->SendWebRequest();
//   if (w->isNetworkError() || w->isHttpError()) Log::Write("Error .. " + w->error());
class WebRequest : public AsyncOperation, public std::enable_shared_from_this<WebRequest> {
 public:
  enum class Body { Text, Image };

  // Only http and https addresses are fetched; any other is a network error.
  static std::shared_ptr<WebRequest> Get(std::string url);
  // The body is decoded into pixels (PNG, JPEG and the like).
  static std::shared_ptr<WebRequest> GetTexture(std::string url);

  WebRequest(std::string url, Body body) : url_(std::move(url)), body_(body) {}

  // Starts the transfer on the running engine's HTTP client; a second call does nothing.
  std::shared_ptr<WebRequest> SendWebRequest();

  const std::string& url() const { return url_; }
  Body body() const { return body_; }
  bool isNetworkError() const { return response_.networkError; }
  // Status 400 or above.
  bool isHttpError() const { return !response_.networkError && response_.responseCode >= 400; }
  int64_t responseCode() const { return response_.responseCode; }
  const std::string& text() const { return response_.text; }
  const DecodedImage& image() const { return response_.image; }

  // The HTTP client hands the outcome over on the main thread.
  void Complete(WebResponse response);

 private:
  std::string url_;
  Body body_;
  bool sent_ = false;
  WebResponse response_;
};
