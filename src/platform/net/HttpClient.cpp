#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/net/HttpOutcome.h"

namespace {

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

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

CURL* MakeEasy(Transfer& transfer) {
  CURL* easy = curl_easy_init();
  curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  // Addresses come from the remote text: never let one reach a local file or another protocol.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "parking/1.0");
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, CountHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, Whole(transfer.timeouts.connect));
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, HttpClient::kStallBytesPerSecond);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, Whole(transfer.timeouts.stall));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT, Whole(transfer.totalTimeout()));
  return easy;
}

// libcurl gives one code for all three timeouts; the player's log says which one ran out.
std::string TimeoutReason(const Transfer& transfer, CURL* easy) {
  curl_off_t connected = 0;
  curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connected);
  if (connected == 0) return http_outcome::NoConnection(transfer.timeouts.connect);
  if (std::string_view(transfer.errorText).starts_with("Operation too slow")) {
    return http_outcome::Stalled(transfer.timeouts.stall);
  }
  return http_outcome::TimedOut(transfer.totalTimeout());
}

void Conclude(Transfer& transfer, CURL* easy, CURLcode result) {
  WebResponse& response = transfer.response;
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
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
    SetNetworkError(response, TimeoutReason(transfer, easy));
  } else if (result != CURLE_OK) {
    SetNetworkError(response,
                    transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(result));
  } else {
    http_outcome::Finish(response, transfer.body);
  }
}

}  // namespace

struct HttpClient::Worker {
  CURLM* multi = curl_multi_init();
  std::mutex mutex;
  std::vector<std::unique_ptr<Transfer>> submitted;  // guarded by mutex
  std::vector<std::unique_ptr<Transfer>> completed;  // guarded by mutex
  bool stopping = false;                             // guarded by mutex
  std::thread thread{[this] { Run(); }};

  ~Worker() {
    {
      const std::lock_guard lock(mutex);
      stopping = true;
    }
    curl_multi_wakeup(multi);
    thread.join();
    curl_multi_cleanup(multi);
  }

  void Run() {
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> running;
    std::vector<std::unique_ptr<Transfer>> starting;
    for (;;) {
      {
        const std::lock_guard lock(mutex);
        if (stopping) break;
        starting.swap(submitted);
      }
      for (auto& transfer : starting) {
        CURL* easy = MakeEasy(*transfer);
        curl_multi_add_handle(multi, easy);
        running.emplace(easy, std::move(transfer));
      }
      starting.clear();
      int active = 0;
      curl_multi_perform(multi, &active);
      CollectFinished(running);
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& [easy, transfer] : running) Release(easy);
  }

  void CollectFinished(std::unordered_map<CURL*, std::unique_ptr<Transfer>>& running) {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      auto found = running.find(easy);
      std::unique_ptr<Transfer> transfer = std::move(found->second);
      running.erase(found);
      Conclude(*transfer, easy, message->data.result);
      Release(easy);
      const std::lock_guard lock(mutex);
      completed.push_back(std::move(transfer));
    }
  }

  void Release(CURL* easy) {
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
  }
};

HttpClient::HttpClient(Engine&) {
  InitCurlOnce();
  worker_ = std::make_unique<Worker>();
}

HttpClient::~HttpClient() = default;

void HttpClient::Send(std::shared_ptr<WebRequest> request) {
  auto transfer = std::make_unique<Transfer>();
  transfer->url = request->url();
  transfer->body = request->body();
  transfer->timeouts = timeouts_;
  transfer->request = std::move(request);
  {
    const std::lock_guard lock(worker_->mutex);
    worker_->submitted.push_back(std::move(transfer));
  }
  curl_multi_wakeup(worker_->multi);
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
  InitCurlOnce();
  Transfer transfer;
  transfer.url = url;
  transfer.body = body;
  CURL* easy = MakeEasy(transfer);
  const CURLcode result = curl_easy_perform(easy);
  Conclude(transfer, easy, result);
  curl_easy_cleanup(easy);
  return std::move(transfer.response);
}
