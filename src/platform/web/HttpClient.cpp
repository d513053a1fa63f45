// The browser's HttpClient: GET through fetch(), with the desktop client's caps, timeouts and
// error lines. The page's event loop runs the transfers; their outcome waits for the start of the
// next frame like the desktop's.
#include "platform/net/HttpClient.h"

#include <emscripten.h>

#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "platform/net/HttpOutcome.h"

namespace {

// How a fetch ended; the numbers are shared with the script below.
enum class Ending {
  Done = 0,
  Failed = 1,
  OverCap = 2,
  HeaderOverCap = 3,
  NoConnection = 4,
  Stalled = 5,
  TimedOut = 6
};

// Runs one GET; calls parking_http_done(id, ending, status, bytes, length, message) once, with a
// buffer and a message the C++ side frees. Header sizes are counted as "name: value\r\n" lines.
// clang-format off
EM_JS(void, StartFetch,
      (int id, const char* address, int cap, int headerCap, int connectMs, int stallMs,
       int totalMs),
      {
        const url = UTF8ToString(address);
        const controller = new AbortController();
        let ending = 1;
        let finished = false;
        const finish = function(end, status, chunks, length, message) {
          // The first ending wins. A second call would allocate again and report an id that is
          // already settled.
          if (finished) return;
          finished = true;
          // Both timers are declared further down; that works because finish runs only from the
          // fetch's callbacks, after they have been set.
          clearTimeout(total);
          clearTimeout(quiet);
          // At least one byte, so an empty body still has a real buffer to hand over and free.
          const bytes = _malloc(Math.max(length, 1));
          let at = 0;
          for (const chunk of chunks) {
            // HEAPU8 is looked up after _malloc, which can grow the memory and replace the view.
            HEAPU8.set(chunk, bytes + at);
            at += chunk.length;
          }
          const text = allocateUTF8(message);
          _parking_http_done(id, end, status, bytes, length, text);
        };
        const giveUp = function(end) {
          // Set before the abort: the abort makes the pending fetch or read reject, and the catch
          // below reports whatever ending holds. It stays 1 when the browser itself gives up.
          ending = end;
          controller.abort();
        };
        const total = setTimeout(
            function() { giveUp(6); }, totalMs);
        let quiet = setTimeout(
            function() { giveUp(4); }, connectMs);
        fetch(url, {signal : controller.signal, credentials : "omit", cache : "no-store"})
            .then(async function(response) {
              clearTimeout(quiet);
              let headerBytes = 0;
              response.headers.forEach(
                  function(value, name) { headerBytes += name.length + value.length + 4; });
              if (headerBytes > headerCap) {
                giveUp(3);
                return finish(3, response.status, [], 0, "");
              }
              const chunks = [];
              let length = 0;
              const reader = response.body.getReader();
              quiet = setTimeout(
                  function() { giveUp(5); }, stallMs);
              for (;;) {
                const part = await reader.read();
                if (part.done) break;
                clearTimeout(quiet);
                // Each piece restarts the stall wait, so a slow but steady body is limited only by
                // the total time.
                quiet = setTimeout(
                    function() { giveUp(5); }, stallMs);
                length += part.value.length;
                // Checked before the piece is kept, so the stored chunks stay within the cap; a
                // body of exactly cap bytes passes.
                if (length > cap) {
                  giveUp(2);
                  return finish(2, response.status, [], 0, "");
                }
                chunks.push(part.value);
              }
              finish(0, response.status, chunks, length, "");
            })
            .catch(function(error) {
              // Only a failure of the browser's own carries its message; the other endings get
              // their wording from Reason.
              finish(ending, 0, [], 0, ending === 1 ? String(error.message || error) : "");
            });
      });
// clang-format on

struct Transfer {
  std::shared_ptr<WebRequest> request;
  HttpTimeouts timeouts;
};

int ToMilliseconds(std::chrono::seconds duration) {
  return static_cast<int>(std::chrono::milliseconds(duration).count());
}

// The fetches in flight and those done, waiting for the next frame.
struct Fetches {
  std::unordered_map<int, Transfer> running;
  std::vector<std::pair<std::shared_ptr<WebRequest>, WebResponse>> completed;
  int nextId = 1;
};

// The script's callback brings only an id, so this is how it reaches the client's transfers. Null
// means no client is there to receive them.
Fetches* liveWorker = nullptr;

std::string Reason(Ending ending, const Transfer& transfer, std::string message) {
  const WebRequest::Body body = transfer.request->body();
  switch (ending) {
    case Ending::OverCap:
      return http_outcome::BodyOverCap(body == WebRequest::Body::Image ? HttpClient::kImageCap
                                                                       : HttpClient::kTextCap);
    case Ending::HeaderOverCap:
      return http_outcome::HeaderOverCap();
    case Ending::NoConnection:
      return http_outcome::NoConnection(transfer.timeouts.connect);
    case Ending::Stalled:
      return http_outcome::Stalled(transfer.timeouts.stall);
    case Ending::TimedOut:
      return http_outcome::TimedOut(body == WebRequest::Body::Image ? transfer.timeouts.imageTotal
                                                                    : transfer.timeouts.textTotal);
    default:
      return message.empty() ? "the browser could not fetch it" : std::move(message);
  }
}

}  // namespace

struct HttpClient::Worker : Fetches {};

extern "C" EMSCRIPTEN_KEEPALIVE void parking_http_done(int id, int ending, int status, char* bytes,
                                                       int length, char* message) {
  // Both buffers are owned before the early returns below, so a late fetch whose client has gone
  // still frees them.
  const std::unique_ptr<char, decltype(&std::free)> body(bytes, &std::free);
  const std::unique_ptr<char, decltype(&std::free)> text(message, &std::free);
  if (!liveWorker) return;
  const auto found = liveWorker->running.find(id);
  if (found == liveWorker->running.end()) return;
  // Moved out first, because erasing the entry destroys it.
  Transfer transfer = std::move(found->second);
  liveWorker->running.erase(found);
  WebResponse response;
  response.responseCode = status;
  const auto end = static_cast<Ending>(ending);
  if (end == Ending::Done) {
    // The length is given because a body may hold zero bytes and has no terminator.
    response.text.assign(bytes, static_cast<size_t>(length));
    http_outcome::Finish(response, transfer.request->body());
  } else {
    http_outcome::SetNetworkError(response, Reason(end, transfer, text.get()));
  }
  liveWorker->completed.emplace_back(std::move(transfer.request), std::move(response));
}

HttpClient::HttpClient(Engine&) : worker_(std::make_unique<Worker>()) {
  liveWorker = worker_.get();
}

HttpClient::~HttpClient() {
  // A newer client may have taken the pointer over; then it must stay.
  if (liveWorker == worker_.get()) liveWorker = nullptr;
}

void HttpClient::Send(std::shared_ptr<WebRequest> request) {
  const int id = worker_->nextId++;
  const bool image = request->body() == WebRequest::Body::Image;
  // The address and the body kind are read before the request is moved into the map.
  const std::string url = request->url();
  // Registered before the fetch starts, so the callback can find the id. The timeouts are copied
  // along, so an error names the limits this transfer ran with.
  worker_->running.emplace(id, Transfer{std::move(request), timeouts_});
  StartFetch(id, url.c_str(), static_cast<int>(image ? kImageCap : kTextCap),
             static_cast<int>(kHeaderCap), ToMilliseconds(timeouts_.connect),
             ToMilliseconds(timeouts_.stall),
             ToMilliseconds(image ? timeouts_.imageTotal : timeouts_.textTotal));
}

void HttpClient::CompleteAsyncWork() {
  if (worker_->completed.empty()) return;
  // The list is emptied before any Complete runs, so whatever is added meanwhile waits for the
  // next call and can't disturb this loop.
  auto done = std::move(worker_->completed);
  worker_->completed.clear();
  for (auto& [request, response] : done) request->Complete(std::move(response));
}

WebResponse HttpClient::FetchNow(const std::string&, WebRequest::Body) {
  WebResponse response;
  // The transfer needs the page's event loop, which can't run while a caller blocks, so this
  // answers with an error at once.
  http_outcome::SetNetworkError(response, "a page cannot wait for the network");
  return response;
}
