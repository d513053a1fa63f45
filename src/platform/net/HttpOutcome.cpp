/*
 * Turns the end of a transfer into the WebResponse its caller reads. The text functions word the
 * reasons for a failure, SetNetworkError stores such a reason, and Finish handles a transfer that
 * did bring an answer, decoding the body when a picture was asked for.
 */
#include "platform/net/HttpOutcome.h"

#include <stb_image.h>

#include "platform/net/HttpClient.h"

namespace http_outcome {
namespace {

std::string Seconds(std::chrono::seconds duration) {
  return std::to_string(duration.count()) + " s";
}

// Replaces the encoded bytes in `text` with RGBA pixels in `image`; on failure SetNetworkError
// drops the bytes instead.
void DecodeImage(WebResponse& response) {
  const auto* data = reinterpret_cast<const stbi_uc*>(response.text.data());
  const int length = static_cast<int>(response.text.size());
  int width = 0;
  int height = 0;
  int channels = 0;
  // Reads just the dimensions first, because a small file can declare a huge picture. At the cap
  // of 4096 x 4096 the pixels already take 64 MiB.
  if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
    return SetNetworkError(response, std::string("not a picture: ") + stbi_failure_reason());
  }
  if (width > HttpClient::kMaxImageSide || height > HttpClient::kMaxImageSide) {
    return SetNetworkError(response, "a picture of " + std::to_string(width) + " x " +
                                         std::to_string(height) + " pixels is over the cap of " +
                                         std::to_string(HttpClient::kMaxImageSide) + " x " +
                                         std::to_string(HttpClient::kMaxImageSide));
  }
  // The final 4 makes stb_image deliver four channels whatever the file holds, so a 2 x 3 picture
  // gives 24 bytes.
  stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
  if (!pixels)
    return SetNetworkError(response, std::string("bad picture: ") + stbi_failure_reason());
  response.image.width = width;
  response.image.height = height;
  response.image.rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
  stbi_image_free(pixels);
  response.text.clear();
}

}  // namespace

std::string BodyOverCap(size_t cap) {
  return "the body is over the cap of " + std::to_string(cap) + " bytes";
}

std::string HeaderOverCap() {
  return "the server sent a header larger than " + std::to_string(HttpClient::kHeaderCap / 1024) +
         " KiB";
}

std::string NoConnection(std::chrono::seconds connect) {
  return "could not connect within " + Seconds(connect);
}

std::string Stalled(std::chrono::seconds stall) {
  return "stalled: less than " + std::to_string(HttpClient::kStallBytesPerSecond) + " byte/s for " +
         Seconds(stall);
}

std::string TimedOut(std::chrono::seconds total) {
  return "timed out after " + Seconds(total);
}

// Leaves responseCode as it is, so a status may stand beside a network error.
void SetNetworkError(WebResponse& response, std::string error) {
  response.networkError = true;
  response.error = std::move(error);
  response.text.clear();
}

void Finish(WebResponse& response, WebRequest::Body body) {
  // Checked before decoding, so that an error page sent in place of a picture is reported as its
  // status. The body stays in `text` and networkError is not set.
  if (response.responseCode >= 400) {
    response.error = "HTTP error " + std::to_string(response.responseCode);
  } else if (body == WebRequest::Body::Image) {
    DecodeImage(response);
  }
}

}  // namespace http_outcome
