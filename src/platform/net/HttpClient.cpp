#include "platform/net/HttpClient.h"

#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/HttpOutcome.h"

namespace {

// One GET in flight: filled on the worker thread, handed to the main thread when done.
struct Transfer {
  std::shared_ptr<WebRequest> request;  // null for a blocking fetch
  std::string url;
  WebRequest::Body body = WebRequest::Body::Text;
  HttpTimeouts timeouts = HttpClient::kTimeouts;
  bool overCap = false;
  size_t headerBytes = 0;  // of the response being received (a redirect starts another)
  bool headerOverCap = false;
  char errorText[CURL_ERROR_SIZE] = {};
  WebResponse response;

  size_t cap() const {
    return body == WebRequest::Body::Image ? HttpClient::kImageCap : HttpClient::kTextCap;
  }
  std::chrono::seconds totalTimeout() const {
    return body == WebRequest::Body::Image ? timeouts.imageTotal : timeouts.textTotal;
  }
};

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
  Transfer& transfer = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  if (transfer.response.text.size() + bytes > transfer.cap()) {
    transfer.overCap = true;
    return 0;  // anything short of `bytes` aborts the transfer
  }
  transfer.response.text.append(data, bytes);
  return bytes;
}

size_t CountHeader(char* data, size_t size, size_t count, void* user) {
  Transfer& transfer = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  transfer.headerBytes += bytes;
  if (transfer.headerBytes > HttpClient::kHeaderCap) {
    transfer.headerOverCap = true;
    return 0;
  }
  // The blank line ends one response's headers.
  if (bytes <= 2 && (data[0] == '\r' || data[0] == '\n')) transfer.headerBytes = 0;
  return bytes;
}

long Whole(std::chrono::seconds duration) {
  return static_cast<long>(duration.count());
}

// Through a pointer the options lose curl.h's type checks: every value below is of the type
// its option takes (long, a C string, a callback or a data pointer).
CURL* MakeEasy(const CurlLibrary& curl, Transfer& transfer) {
  CURL* easy = curl.easyInit();
  const auto set = [&](CURLoption option, auto value) { curl.easySetopt(easy, option, value); };
  set(CURLOPT_URL, transfer.url.c_str());
  set(CURLOPT_HTTPGET, 1L);
  // Addresses come from the remote text: never let one reach a local file or another protocol.
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, 5L);
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_ACCEPT_ENCODING, "");
  set(CURLOPT_USERAGENT, "parking/1.0");
  set(CURLOPT_ERRORBUFFER, static_cast<char*>(transfer.errorText));
  set(CURLOPT_WRITEFUNCTION, &AppendBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
  set(CURLOPT_HEADERFUNCTION, &CountHeader);
  set(CURLOPT_HEADERDATA, static_cast<void*>(&transfer));
  set(CURLOPT_CONNECTTIMEOUT, Whole(transfer.timeouts.connect));
  set(CURLOPT_LOW_SPEED_LIMIT, HttpClient::kStallBytesPerSecond);
  set(CURLOPT_LOW_SPEED_TIME, Whole(transfer.timeouts.stall));
  set(CURLOPT_TIMEOUT, Whole(transfer.totalTimeout()));
  return easy;
}

// libcurl gives one code for all three timeouts; the player's log says which one ran out.
std::string TimeoutReason(const CurlLibrary& curl, const Transfer& transfer, CURL* easy) {
  curl_off_t connected = 0;
  curl.easyGetinfo(easy, CURLINFO_CONNECT_TIME_T, &connected);
  if (connected == 0) return http_outcome::NoConnection(transfer.timeouts.connect);
  if (std::string_view(transfer.errorText).starts_with("Operation too slow")) {
    return http_outcome::Stalled(transfer.timeouts.stall);
  }
  return http_outcome::TimedOut(transfer.totalTimeout());
}

void Conclude(const CurlLibrary& curl, Transfer& transfer, CURL* easy, CURLcode result) {
  WebResponse& response = transfer.response;
  long status = 0;
  curl.easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  response.responseCode = status;
  // A single header line past libcurl's own limit ends the transfer as "out of memory" before
  // our count sees it; either way the headers were too large.
  const bool headerTooLarge =
      transfer.headerOverCap || (result == CURLE_OUT_OF_MEMORY && response.text.empty());
  using http_outcome::SetNetworkError;
  if (transfer.overCap) {
    SetNetworkError(response, http_outcome::BodyOverCap(transfer.cap()));
  } else if (headerTooLarge) {
    SetNetworkError(response, http_outcome::HeaderOverCap());
  } else if (result == CURLE_OPERATION_TIMEDOUT) {
    SetNetworkError(response, TimeoutReason(curl, transfer, easy));
  } else if (result != CURLE_OK) {
    SetNetworkError(response,
                    transfer.errorText[0] ? transfer.errorText : curl.easyStrerror(result));
  } else {
    http_outcome::Finish(response, transfer.body);
  }
}

}  // namespace

// The worker opens libcurl before its first transfer, so that loading it never holds up a frame.
// When it cannot be loaded, every request ends as a network error that says why.
struct HttpClient::Worker {
  std::mutex mutex;
  std::vector<std::unique_ptr<Transfer>> submitted;  // guarded by mutex
  std::vector<std::unique_ptr<Transfer>> completed;  // guarded by mutex
  std::shared_ptr<const CurlLibrary> curl;           // guarded by mutex; set once loaded
  CURLM* multi = nullptr;                            // guarded by mutex; set once loaded
  std::string unavailable;                           // guarded by mutex; why libcurl is not
  bool stopping = false;                             // guarded by mutex
  std::thread thread{[this] { Run(); }};

  ~Worker() {
    {
      const std::lock_guard lock(mutex);
      stopping = true;
    }
    Wake();
    thread.join();
    if (multi) curl->multiCleanup(multi);
  }

  void Submit(std::unique_ptr<Transfer> transfer) {
    {
      const std::lock_guard lock(mutex);
      if (unavailable.empty()) {
        submitted.push_back(std::move(transfer));
      } else {
        FailLocked(std::move(transfer));
      }
    }
    Wake();
  }

  void Wake() {
    CURLM* running = nullptr;
    std::shared_ptr<const CurlLibrary> library;
    {
      const std::lock_guard lock(mutex);
      running = multi;
      library = curl;
    }
    if (running) library->multiWakeup(running);
  }

  void FailLocked(std::unique_ptr<Transfer> transfer) {
    http_outcome::SetNetworkError(transfer->response, unavailable);
    completed.push_back(std::move(transfer));
  }

  // Loads libcurl and makes the transfers' multi handle; false when there is none.
  bool Open() {
    std::string error;
    std::shared_ptr<const CurlLibrary> library = CurlLibrary::Load(error);
    CURLM* made = library ? library->multiInit() : nullptr;
    if (library && !made) error = "the HTTP library cannot start a transfer";
    const std::lock_guard lock(mutex);
    if (!made) {
      unavailable = error;
      for (auto& transfer : submitted) FailLocked(std::move(transfer));
      submitted.clear();
      return false;
    }
    curl = std::move(library);
    multi = made;
    return true;
  }

  void Run() {
    if (!Open()) return;
    const CurlLibrary& lib = *curl;
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> running;
    std::vector<std::unique_ptr<Transfer>> starting;
    for (;;) {
      {
        const std::lock_guard lock(mutex);
        if (stopping) break;
        starting.swap(submitted);
      }
      for (auto& transfer : starting) {
        CURL* easy = MakeEasy(lib, *transfer);
        lib.multiAddHandle(multi, easy);
        running.emplace(easy, std::move(transfer));
      }
      starting.clear();
      int active = 0;
      lib.multiPerform(multi, &active);
      CollectFinished(lib, running);
      lib.multiPoll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& [easy, transfer] : running) Release(lib, easy);
  }

  void CollectFinished(const CurlLibrary& lib,
                       std::unordered_map<CURL*, std::unique_ptr<Transfer>>& running) {
    int left = 0;
    while (CURLMsg* message = lib.multiInfoRead(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      auto found = running.find(easy);
      std::unique_ptr<Transfer> transfer = std::move(found->second);
      running.erase(found);
      Conclude(lib, *transfer, easy, message->data.result);
      Release(lib, easy);
      const std::lock_guard lock(mutex);
      completed.push_back(std::move(transfer));
    }
  }

  void Release(const CurlLibrary& lib, CURL* easy) {
    lib.multiRemoveHandle(multi, easy);
    lib.easyCleanup(easy);
  }
};

HttpClient::HttpClient(Engine&) : worker_(std::make_unique<Worker>()) {}

HttpClient::~HttpClient() = default;

void HttpClient::Send(std::shared_ptr<WebRequest> request) {
  auto transfer = std::make_unique<Transfer>();
  transfer->url = request->url();
  transfer->body = request->body();
  transfer->timeouts = timeouts_;
  transfer->request = std::move(request);
  worker_->Submit(std::move(transfer));
}

void HttpClient::CompleteAsyncWork() {
  std::vector<std::unique_ptr<Transfer>> done;
  {
    const std::lock_guard lock(worker_->mutex);
    if (worker_->completed.empty()) return;
    done.swap(worker_->completed);
  }
  for (auto& transfer : done) transfer->request->Complete(std::move(transfer->response));
}

WebResponse HttpClient::FetchNow(const std::string& url, WebRequest::Body body) {
  Transfer transfer;
  transfer.url = url;
  transfer.body = body;
  std::string error;
  const std::shared_ptr<const CurlLibrary> curl = CurlLibrary::Load(error);
  if (!curl) {
    http_outcome::SetNetworkError(transfer.response, error);
    return std::move(transfer.response);
  }
  CURL* easy = MakeEasy(*curl, transfer);
  const CURLcode result = curl->easyPerform(easy);
  Conclude(*curl, transfer, easy, result);
  curl->easyCleanup(easy);
  return std::move(transfer.response);
}
