#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/Browser.h"
#include "support/Journal.h"
#include "support/TempDir.h"

namespace {

TEST(Browser, OpensOnlyWebAndStoreLinks) {
  std::vector<std::string> opened;
  browser::SetOpener([&](std::string_view url) {
    opened.emplace_back(url);
    return true;
  });
  LogLines log;
  const struct {
    const char* url;
    bool opens;
  } cases[] = {{"https://example.org/a", true}, {"http://127.0.0.1/", true},
               {"market://details?id=x", true}, {"file:///etc/passwd", false},
               {"javascript:alert(1)", false},  {"", false}};
  for (const auto& c : cases) EXPECT_EQ(browser::OpenUrl(c.url), c.opens) << c.url;
  browser::SetOpener({});
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a", "http://127.0.0.1/",
                                              "market://details?id=x"}));
  EXPECT_EQ(log.lines.size(), 3u);
}

// The desktop's opener (xdg-open here stands in for it, first on the PATH) gets the address as one
// argument, with its output on /dev/null: what it says never reaches the game's stderr.
TEST(Browser, TheDesktopsOpenerGetsTheLinkAndItsChatterGoesNowhere) {
  TempDir folder;
  const std::filesystem::path record = folder.path() / "record";
  const std::filesystem::path opener = folder.path() / "xdg-open";
  std::ofstream(opener) << "#!/bin/sh\necho 'gio: no default browser'; echo 'xdg-open: oops' >&2\n"
                        << "out=$(readlink /proc/$$/fd/1); err=$(readlink /proc/$$/fd/2)\n"
                        << "printf '%s\\n' \"$1\" \"$out\" \"$err\" > '" << record.string()
                        << ".part' && mv '" << record.string() << ".part' '" << record.string()
                        << "'\n";
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  const std::string path = std::getenv("PATH");
  setenv("PATH", (folder.path().string() + ":" + path).c_str(), 1);
  LogLines log;
  const bool opened = browser::OpenUrl("https://example.org/parking?a=1&b=2");
  setenv("PATH", path.c_str(), 1);
  ASSERT_TRUE(opened);
  for (int i = 0; i < 1000 && !std::filesystem::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ostringstream seen;
  seen << std::ifstream(record).rdbuf();
  EXPECT_EQ(seen.str(), "https://example.org/parking?a=1&b=2\n/dev/null\n/dev/null\n");
  EXPECT_TRUE(log.lines.empty());
}

}  // namespace
