#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "platform/net/WebRequest.h"

// How a transfer ended, in the words the log shows the player, whichever client ran it (libcurl
// on the desktop, the browser's fetch on the web), and the picture decoding both share.
namespace http_outcome {

// The body or the headers went over their caps, or a timeout ran out.
std::string BodyOverCap(size_t cap);
std::string HeaderOverCap();
std::string NoConnection(std::chrono::seconds connect);
std::string Stalled(std::chrono::seconds stall);
std::string TimedOut(std::chrono::seconds total);

// Marks the response as a network error with `error` and drops its body.
void SetNetworkError(WebResponse& response, std::string error);
// Status 400 and above is an HTTP error; a picture's body is decoded into pixels within the caps
// (a body that is no picture, or too large a one, is a network error).
void Finish(WebResponse& response, WebRequest::Body body);

}  // namespace http_outcome
