/*
 * Runs the parking-remote-text program as a child process on files and on a local HTTP server, and
 * checks its exit status and output. The tests expect 0 for a text that reads to the end, 1 for
 * one that stops early or offers nothing, and 2 for a source that cannot be fetched or is too
 * large.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "support/ChildProcess.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace {

using ::testing::HasSubstr;

const std::string kTool = std::string(PARKING_BINARY_DIR) + "/parking-remote-text";

// Eight lines, numbered 0 to 7 in the tool's output, with no line break after the last.
constexpr const char* kManagerText =
    "http://127.0.0.1/p.png\r\nhttp://127.0.0.1/app\r\n3\r\ntrue\r\nfalse\r\nTrue\r\n300\r\n200";

TEST(RemoteTextTool, ExitStatusTellsWhetherTheGameManagerReadsToTheEnd) {
  const struct {
    const char* text;
    int status;
    const char* shows;
  } cases[] = {
      {kManagerText, 0, "reads to the end"},
      {"a\nb\n3\nyes\n", 1, "line 3  isratebutton           boolean  \"yes\"  STOPS: not true"},
      {"0", 1, "no settings are offered"},
      {"0\n", 1, "line 2  countshowinterstitial  integer  (missing)  STOPS"},
      // The game drops a byte-order mark, so "0" after one still offers nothing.
      {"\xEF\xBB\xBF"
       "0",
       1, "no settings are offered"},
      {"\xEF\xBB\xBFhttp://x/p.png\nb\n3\ntrue\nfalse\nfalse\n1\n2", 0,
       "line 0  imgLink                text     \"http://x/p.png\"  ok"},
      // A no-break space and a zero-width space look like nothing on screen.
      {"a\nb\n3\xC2\xA0\n", 1, "\"3\\u{00a0}\"  STOPS"},
      {"a\xE2\x80\x8B\nb\n", 1, "\"a\\u{200b}\"  ok"},
      {"a\tb\xFF\n", 1, "\"a\\x09b\\xff\"  ok"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TempDir scratch;
    const auto file = scratch.path() / "remote.txt";
    // Binary mode keeps the line ends and odd bytes as written. The unnamed stream closes at the
    // end of the statement, so the file is complete before the tool opens it.
    std::ofstream(file, std::ios::binary) << c.text;
    const ProcessResult run = RunProcess(kTool, {file.string()}, scratch);
    EXPECT_EQ(run.status, c.status);
    EXPECT_THAT(run.out, HasSubstr(c.shows));
  }
}

// The game refuses a body over its cap without reading a line; a file is refused alike.
TEST(RemoteTextTool, RefusesATextOverTheGamesCapAsTheGameDoes) {
  // The added line breaks alone make 65536 bytes, so the text in front puts the body over the cap.
  // That text reads to the end on its own, which leaves the size as the reason for the refusal.
  const std::string overCap = std::string(kManagerText) + std::string(64 * 1024, '\n');
  LocalHttpServer server;
  // The handler runs on the server's thread and refers to `overCap`, which is declared before the
  // server and so outlives it.
  server.routes().Get("/big.txt", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(overCap, "text/plain");
  });
  server.Start();
  TempDir scratch;
  const auto file = scratch.path() / "big.txt";
  std::ofstream(file, std::ios::binary) << overCap;
  for (const std::string& source : {server.url("/big.txt"), file.string()}) {
    SCOPED_TRACE(source);
    const ProcessResult run = RunProcess(kTool, {source}, scratch);
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, HasSubstr("Error .. the body is over the cap of 65536 bytes"));
  }
}

TEST(RemoteTextTool, ReadsFromAnAddressAndReportsFetchFailures) {
  LocalHttpServer server;
  server.routes().Get("/settings.txt", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(kManagerText, "text/plain");
  });
  server.Start();
  TempDir scratch;
  const ProcessResult good = RunProcess(kTool, {server.url("/settings.txt")}, scratch);
  EXPECT_EQ(good.status, 0);
  EXPECT_THAT(good.out, HasSubstr("promotion loader"));
  // The server is running but has no such route, so it answers 404 by itself.
  const ProcessResult missing = RunProcess(kTool, {server.url("/nothing.txt")}, scratch);
  EXPECT_EQ(missing.status, 2);
  EXPECT_THAT(missing.err, HasSubstr("Error .. HTTP error 404"));
  EXPECT_EQ(RunProcess(kTool, {"/no/such/file"}, scratch).status, 2);
}

}  // namespace
