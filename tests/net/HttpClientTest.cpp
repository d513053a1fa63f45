/*
 * Runs the HTTP client against a local server and checks what a finished request reports: status,
 * the two error flags, error text, body and decoded picture. The fixture registers its routes,
 * starts the server and owns an engine; requests are sent without blocking, and the tests tick
 * that engine until they are done. Blocking fetches take the same addresses without ticks. One
 * test takes the curl library away for a while, which affects the whole process and has to be
 * undone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "platform/engine/Engine.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/HttpClient.h"
#include "platform/net/WebRequest.h"
#include "support/LocalHttpServer.h"
#include "support/PngOf.h"
#include "support/TempDir.h"

namespace {

using ::testing::HasSubstr;

constexpr std::array<uint8_t, 4> kRed{255, 0, 0, 255};

// A PNG header that claims a size, without the pixels.
std::string PngHeaderClaiming(uint32_t width, uint32_t height) {
  // A PNG opens with an 8-byte signature, then 4 bytes of chunk length and 4 of chunk type, so the
  // width starts at byte 16 and the height at byte 20.
  std::string png = PngOf(1, 1, kRed);
  for (int i = 0; i < 4; ++i) {
    // Both are stored with the high byte first: 5000 becomes 0, 0, 19, 136, since 19 * 256 + 136 =
    // 5000.
    png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
  }
  return png;
}

class HttpClientTest : public ::testing::Test {
 protected:
  HttpClientTest() {
    auto& routes = server.routes();
    routes.Get("/text", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("line 0\r\nline 1", "text/plain");
    });
    routes.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("nothing here", "text/plain");
    });
    routes.Get("/broken",
               [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    routes.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
      // One byte more than the cap, while the next route sends just the cap; together they pin the
      // limit as inclusive.
      res.set_content(std::string(HttpClient::kTextCap + 1, 'x'), "text/plain");
    });
    routes.Get("/exactly-the-cap", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(HttpClient::kTextCap, 'x'), "text/plain");
    });
    routes.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      res.set_content("at last", "text/plain");
    });
    routes.Get("/moved", [this](const httplib::Request&, httplib::Response& res) {
      // The address is built when the request arrives, not when the route is registered, because
      // the server has not been started yet at this point.
      res.set_redirect(server.url("/text"));
    });
    routes.Get("/picture.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(PngOf(3, 2, kRed), "image/png");
    });
    routes.Get("/giant.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(PngHeaderClaiming(5000, 10), "image/png");
    });
    server.Start();
  }

  // Runs frames until the request is done; returns how many it took.
  int FramesUntilDone(const WebRequest& request) {
    int frames = 0;
    // A request that hangs ends the wait after 20 seconds instead of blocking the run, so
    // returning does not prove success; callers check isDone() or the result afterwards.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!request.isDone() && std::chrono::steady_clock::now() < giveUp) {
      engine.Tick(1.0 / 60.0);
      ++frames;
      // The tick advances game time only. The short sleep gives the server and the transfer real
      // time to work in.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return frames;
  }

  LocalHttpServer server;
  TempDir assets;
  // Declared last, so it is built after the folder it takes its path from and destroyed before
  // that folder and the server.
  Engine engine{assets.path()};
};

struct Fetch {
  const char* path;
  int64_t status;
  bool networkError;
  bool httpError;
  const char* error;  // a part of the error text; empty for success
  const char* text;
};

// The two flags are independent of the status: an answer over the cap keeps its 200 yet counts as
// a network error and loses its text, while a 404 is an HTTP error that keeps its body.
TEST_F(HttpClientTest, TextRequestsReportStatusFlagsAndBody) {
  const Fetch cases[] = {
      {"/text", 200, false, false, "", "line 0\r\nline 1"},
      {"/moved", 200, false, false, "", "line 0\r\nline 1"},
      {"/missing", 404, false, true, "HTTP error 404", "nothing here"},
      {"/broken", 500, false, true, "HTTP error 500", ""},
      {"/huge", 200, true, false, "over the cap of 65536 bytes", ""},
  };
  for (const Fetch& c : cases) {
    SCOPED_TRACE(c.path);
    auto request = WebRequest::Get(server.url(c.path))->SendWebRequest();
    FramesUntilDone(*request);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->responseCode(), c.status);
    EXPECT_EQ(request->isNetworkError(), c.networkError);
    EXPECT_EQ(request->isHttpError(), c.httpError);
    EXPECT_THAT(request->error(), HasSubstr(c.error));
    // An empty string is a part of any text, so the check above passes for a success whatever the
    // error says; this one demands that it be empty.
    EXPECT_EQ(request->error().empty(), *c.error == '\0');
    EXPECT_EQ(request->text(), c.text);
  }
  auto full = WebRequest::Get(server.url("/exactly-the-cap"))->SendWebRequest();
  FramesUntilDone(*full);
  EXPECT_EQ(full->text().size(), HttpClient::kTextCap);
}

TEST_F(HttpClientTest, UnreachableOrForbiddenAddressesAreNetworkErrors) {
  LocalHttpServer closed;  // bound, then stopped: its port refuses connections
  closed.Start();
  // The address is taken while the server still runs, because it contains the port that was bound.
  const std::string refused = closed.url("/text");
  closed.Stop();
  for (const std::string& url : {refused, std::string("file:///etc/hostname"),
                                 std::string("ftp://127.0.0.1/x"), std::string("not a url")}) {
    SCOPED_TRACE(url);
    auto request = WebRequest::Get(url)->SendWebRequest();
    FramesUntilDone(*request);
    ASSERT_TRUE(request->isDone());
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_FALSE(request->isHttpError());
    EXPECT_FALSE(request->error().empty());
    EXPECT_EQ(request->text(), "");
  }
}

TEST_F(HttpClientTest, FramesKeepRunningWhileASlowServerAnswers) {
  auto request = WebRequest::Get(server.url("/slow"))->SendWebRequest();
  const int frames = FramesUntilDone(*request);
  EXPECT_EQ(request->text(), "at last");
  // With about a millisecond of sleep per frame, 300 ms allow up to some 300 frames. The low bound
  // leaves room for a slow machine and still fails if a tick waits for the answer.
  EXPECT_GT(frames, 10);  // the 300 ms answer spanned many frames
}

// The request is taken by value, so the suspended routine keeps its own share of it. The string is
// only pointed to and has to outlive the routine.
Routine AwaitText(std::shared_ptr<WebRequest> request, std::string* seen) {
  co_await request->SendWebRequest();
  *seen = request->text();
}

TEST_F(HttpClientTest, ARoutineResumesWithTheFinishedRequest) {
  auto& owner = engine.CreateObject("Owner").AddComponent<Component>();
  // A starting value that no answer contains shows whether the routine got past its wait.
  std::string seen = "unset";
  const RoutineHandle routine =
      owner.StartRoutine(AwaitText(WebRequest::Get(server.url("/text")), &seen));
  for (int i = 0; i < 2000 && routine.running(); ++i) {
    engine.Tick(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(seen, "line 0\r\nline 1");
}

TEST_F(HttpClientTest, PicturesAreDecodedAndCapped) {
  auto picture = WebRequest::GetTexture(server.url("/picture.png"))->SendWebRequest();
  FramesUntilDone(*picture);
  ASSERT_TRUE(picture->error().empty()) << picture->error();
  EXPECT_EQ(picture->image().width, 3);
  EXPECT_EQ(picture->image().height, 2);
  // Four bytes for each pixel: 3 * 2 * 4 = 24.
  ASSERT_EQ(picture->image().rgba.size(), 3u * 2u * 4u);
  EXPECT_EQ(picture->image().rgba[0], 255);
  EXPECT_EQ(picture->image().rgba[1], 0);

  // The cap holds for each side, not for the area: 5000 x 10 is few pixels but too wide. The text
  // arrives with status 200 and still ends as a network error, because it cannot be decoded.
  const struct {
    const char* path;
    const char* error;
  } refused[] = {{"/giant.png", "over the cap of 4096 x 4096"}, {"/text", "not a picture"}};
  for (const auto& r : refused) {
    auto request = WebRequest::GetTexture(server.url(r.path))->SendWebRequest();
    FramesUntilDone(*request);
    EXPECT_TRUE(request->isNetworkError()) << r.path;
    EXPECT_THAT(request->error(), HasSubstr(r.error));
    EXPECT_EQ(request->image().rgba.size(), 0u);
  }
}

TEST_F(HttpClientTest, BlockingFetchForToolsGivesTheSameResponse) {
  const WebResponse response = HttpClient::FetchNow(server.url("/missing"), WebRequest::Body::Text);
  EXPECT_EQ(response.responseCode, 404);
  EXPECT_EQ(response.text, "nothing here");
  EXPECT_EQ(response.error, "HTTP error 404");
}

// A machine without libcurl: the game plays on, and each request (sent while the client is still
// trying to load the library, or after it gave up) ends as a network error that says why.
TEST_F(HttpClientTest, WithoutTheHttpLibraryEachRequestEndsWithAClearError) {
  // The list of library files is shared by the whole process, so it also governs the blocking
  // fetch below.
  CurlLibrary::SetFiles({"libcurl-not-installed.so.4"});
  auto first = WebRequest::Get(server.url("/text"))->SendWebRequest();
  FramesUntilDone(*first);
  auto later = WebRequest::Get(server.url("/text"))->SendWebRequest();
  FramesUntilDone(*later);
  const WebResponse fetched = HttpClient::FetchNow(server.url("/text"), WebRequest::Body::Text);
  // Put back before the assertions: a failing ASSERT leaves the test at once, and later tests
  // would then look for the missing library.
  CurlLibrary::SetFiles(CurlLibrary::DefaultFiles());
  for (const WebRequest* request : {first.get(), later.get()}) {
    ASSERT_TRUE(request->isDone());
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_THAT(request->error(), HasSubstr("the HTTP library cannot be loaded"));
    EXPECT_THAT(request->error(), HasSubstr("libcurl-not-installed.so.4"));
    EXPECT_EQ(request->text(), "");
  }
  EXPECT_TRUE(fetched.networkError);
  EXPECT_EQ(fetched.error, first->error());
  // Once the library can be found again, it is loaded and fetches.
  EXPECT_EQ(HttpClient::FetchNow(server.url("/text"), WebRequest::Body::Text).text,
            "line 0\r\nline 1");
}

}  // namespace
