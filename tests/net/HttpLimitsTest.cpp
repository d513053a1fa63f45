/*
 * Sends web requests to local endpoints that stay silent, drip bytes or send outsized headers, and
 * checks that each request finishes as a network error with the expected reason and no text. The
 * routes are registered before the server starts, and each case sets the client's timeouts before
 * it sends its request. The test then ticks the engine and polls the request until it is done or a
 * deadline passes. One atomic flag is shared with the dripping route, so that its endless answer
 * can be ended at teardown.
 */
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/net/HttpClient.h"
#include "platform/net/WebRequest.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace {

using ::testing::HasSubstr;

// A port on 127.0.0.1 that takes connections (the kernel completes them) and never answers.
class SilentPort {
 public:
  SilentPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    // The zeroed address has port 0, so bind lets the kernel pick a free port and getsockname
    // reads the choice back into the same struct. The || chain keeps this order and stops at the
    // first failure.
    if (::bind(fd_, generic, length) != 0 || ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, generic, &length) != 0) {
      throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
  }
  ~SilentPort() { ::close(fd_); }
  // A copy would close the same descriptor a second time.
  SilentPort(const SilentPort&) = delete;
  SilentPort& operator=(const SilentPort&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/settings"; }

 private:
  int fd_;
  int port_ = 0;
};

// Timeouts short enough for a test; the defaults are for players' networks.
constexpr HttpTimeouts kShort{.connect = std::chrono::seconds(1),
                              .stall = std::chrono::seconds(1),
                              .textTotal = std::chrono::seconds(2),
                              .imageTotal = std::chrono::seconds(2)};
// The stall must win clearly over the total even on a loaded machine, where the speed check can
// come a second late.
constexpr HttpTimeouts kStallFirst{.connect = std::chrono::seconds(1),
                                   .stall = std::chrono::seconds(1),
                                   .textTotal = std::chrono::seconds(6),
                                   .imageTotal = std::chrono::seconds(6)};

class HttpLimitsTest : public ::testing::Test {
 protected:
  HttpLimitsTest() {
    auto& routes = server.routes();
    // Ten bytes a second: never a stall, never finished (a type the server does not compress, so
    // that each byte leaves at once).
    routes.Get("/drip", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider(
          "application/octet-stream", [this](size_t, httplib::DataSink& sink) {
            // One byte per 100 ms stays above the stall limit of 1 byte/s, so with kShort only the
            // 2 s total can end it, after about 20 bytes. Returning false once stopping is set
            // ends the answer.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return !stopping && sink.write("x", 1);
          });
    });
    routes.Get("/giant-header", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Padding", std::string(200 * 1024, 'a'));
      res.set_content("body", "text/plain");
    });
    routes.Get("/many-headers", [](const httplib::Request&, httplib::Response& res) {
      // Ten headers of 8 KiB make 80 KiB: each is below 64 KiB by itself, so this trips only a
      // limit on their sum.
      for (int i = 0; i < 10; ++i) {
        res.set_header("X-Padding-" + std::to_string(i), std::string(8 * 1024, 'a'));
      }
      res.set_content("body", "text/plain");
    });
    server.Start();
    engine.GetOrAddSubsystem<HttpClient>().setTimeouts(kShort);
  }
  // The body of a destructor runs before the members are destroyed, so the drip ends before the
  // server is torn down.
  ~HttpLimitsTest() override { stopping = true; }

  void RunUntilDone(const WebRequest& request) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Passing the 20 s deadline only ends the loop, so the caller has to check isDone() itself.
    while (!request.isDone() && std::chrono::steady_clock::now() < giveUp) {
      engine.Tick(1.0 / 60.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  // Declared before the server and thus destroyed after it, because the drip handler reads it
  // through the captured this.
  std::atomic<bool> stopping{false};
  LocalHttpServer server;
  TempDir assets;
  Engine engine{assets.path()};
};

TEST_F(HttpLimitsTest, EveryStuckOrOversizedAnswerEndsAsANetworkErrorWithItsReason) {
  const SilentPort silent;
  const struct {
    const char* what;
    std::string url;
    HttpTimeouts timeouts;
    const char* error;
  } cases[] = {
      {"never answers", silent.url(), kStallFirst, "stalled: less than 1 byte/s for 1 s"},
      {"drips", server.url("/drip"), kShort, "timed out after 2 s"},
      {"one giant header", server.url("/giant-header"), kShort,
       "the server sent a header larger than 64 KiB"},
      {"headers too large together", server.url("/many-headers"), kShort,
       "the server sent a header larger than 64 KiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine.GetOrAddSubsystem<HttpClient>().setTimeouts(c.timeouts);
    auto request = WebRequest::Get(c.url)->SendWebRequest();
    RunUntilDone(*request);
    ASSERT_TRUE(request->isDone());
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_EQ(request->error(), c.error);
    EXPECT_EQ(request->text(), "");
  }
}

}  // namespace
