#include "platform/net/HttpClient.h"

#include <curl/curl.h>
#include <stb_image.h>

#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/engine/Engine.h"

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
  bool overCap = false;
  char errorText[CURL_ERROR_SIZE] = {};
  WebResponse response;

  size_t cap() const {
    return body == WebRequest::Body::Image ? HttpClient::kImageCap : HttpClient::kTextCap;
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
  return easy;
}

void SetNetworkError(WebResponse& response, std::string error) {
  response.networkError = true;
  response.error = std::move(error);
  response.text.clear();
}

void DecodeImage(WebResponse& response) {
  const auto* data = reinterpret_cast<const stbi_uc*>(response.text.data());
  const int length = static_cast<int>(response.text.size());
  int width = 0;
  int height = 0;
  int channels = 0;
  if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
    return SetNetworkError(response, std::string("not a picture: ") + stbi_failure_reason());
  }
  if (width > HttpClient::kMaxImageSide || height > HttpClient::kMaxImageSide) {
    return SetNetworkError(response, "a picture of " + std::to_string(width) + " x " +
                                         std::to_string(height) + " pixels is over the cap of " +
                                         std::to_string(HttpClient::kMaxImageSide) + " x " +
                                         std::to_string(HttpClient::kMaxImageSide));
  }
  stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
  if (!pixels)
    return SetNetworkError(response, std::string("bad picture: ") + stbi_failure_reason());
  response.image.width = width;
  response.image.height = height;
  response.image.rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
  stbi_image_free(pixels);
  response.text.clear();
}

void Conclude(Transfer& transfer, CURL* easy, CURLcode result) {
  WebResponse& response = transfer.response;
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  response.responseCode = status;
  if (transfer.overCap) {
    SetNetworkError(response,
                    "the body is over the cap of " + std::to_string(transfer.cap()) + " bytes");
  } else if (result != CURLE_OK) {
    SetNetworkError(response,
                    transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(result));
  } else if (status >= 400) {
    response.error = "HTTP error " + std::to_string(status);
  } else if (transfer.body == WebRequest::Body::Image) {
    DecodeImage(response);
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
