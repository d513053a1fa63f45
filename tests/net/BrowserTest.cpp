#include <gmock/gmock.h>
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

namespace fs = std::filesystem;

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

struct LinkCase {
  std::string url;
  bool opens;
  std::string opensAs = url;  // what the system is handed
};

// Links as a remote text or a scene might name them.
std::vector<LinkCase> LinkCases() {
  return {
      {"https://example.org/a", true},
      {"http://127.0.0.1/", true},
      {"HTTPS://Example.org:8443/path?q=1&r=%20#top", true},
      {"http://[::1]:8080/x", true},
      // No store app on the desktop or in a browser: the store's web page stands in.
      {"market://details?id=x", true, "https://play.google.com/store/apps/details?id=x"},
      {"market://details?id=com.studio.game&referrer=banner", true,
       "https://play.google.com/store/apps/details?id=com.studio.game&referrer=banner"},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"", false},
      {"https://example.org/a b", false},
      {"https://example.org/a\tb", false},
      {"https://example.org/\x1b[2J", false},
      {"https://example.org/a\nb", false},
      {"https://example.org/\xc3\xa9", false},
      {"https://example.org/" + std::string(2048 - 20, 'a'), true},
      {"https://example.org/" + std::string(2048 - 19, 'a'), false},
      {"https://", false},
      {"https:///path", false},
      {"https://user@example.org/", false},
      {"https://example.org:80x/", false},
      {"https://exa_mple.org/", false},
      {"https://example.org\"/", false},
      {"http:/example.org/", false},
      {"--help", false},
      {"-https://example.org/", false},
      {"market://details?id=", false},
      {"market://details?id=x y", false},
      {"market://search?q=x", false},
  };
}

TEST(Browser, OpensOnlyWellFormedWebAndStoreLinks) {
  std::vector<std::string> opened;
  browser::SetOpener([&](std::string_view url) {
    opened.emplace_back(url);
    return true;
  });
  LogLines log;
  std::vector<std::string> expected;
  size_t refused = 0;
  for (const LinkCase& c : LinkCases()) {
    EXPECT_EQ(browser::OpenUrl(c.url), c.opens) << c.url;
    if (c.opens) expected.push_back(c.opensAs);
    if (!c.opens) ++refused;
  }
  browser::SetOpener({});
  EXPECT_EQ(opened, expected);
  EXPECT_EQ(log.lines.size(), refused);
  // A refused link reaches the log with its control characters written out.
  for (const std::string& line : log.lines) {
    for (const char c : line) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << line;
  }
  EXPECT_THAT(log.lines, testing::Contains(HasSubstr("https://example.org/\\x1b[2J")));
}

TEST(Browser, TheDestinationIsTheHostOfTheLinkAsOpenedHere) {
  for (const LinkCase& c : LinkCases()) {
    EXPECT_EQ(browser::Destination(c.url).has_value(), c.opens) << c.url;
  }
  EXPECT_EQ(browser::Destination("HTTPS://Example.org:8443/path?q=1"), "example.org");
  EXPECT_EQ(browser::Destination("market://details?id=x"), "play.google.com");
  // A store link just under the cap grows past it as a web page: refused, not cut short.
  const std::string nearCap = "market://details?id=x&" + std::string(2048 - 22, 'a');
  EXPECT_EQ(browser::Destination(nearCap), std::nullopt);
  EXPECT_FALSE(browser::OpenUrl(nearCap));
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The system's opener on PATH replaced by one that writes down its arguments.
TEST(Browser, TheSystemsOpenerGetsOnlyTheAllowedLinkAsItsOneArgument) {
  TempDir bin;
  const fs::path calls = bin.path() / "calls";
  {
    std::ofstream script(bin.path() / "xdg-open");
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done >> " << calls.string()
           << "\necho >> " << calls.string() << "\n";
  }
  fs::permissions(bin.path() / "xdg-open", fs::perms::owner_all);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (bin.path().string() + ":" + path).c_str(), 1);
  LogLines log;
  for (const LinkCase& c : LinkCases()) {
    if (!c.opens) {
      EXPECT_FALSE(browser::OpenUrl(c.url)) << c.url;
    }
  }
  EXPECT_TRUE(browser::OpenUrl("https://example.org/a?b=1&c=$(id)"));
  // The opener runs apart from the game; wait for its record.
  for (int i = 0; i < 500 && ReadFile(calls).empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(ReadFile(calls), "[https://example.org/a?b=1&c=$(id)]\n");
  EXPECT_THAT(log.lines, Not(testing::Contains(HasSubstr("cannot open"))));
}

// The desktop's opener (xdg-open here stands in for it, first on the PATH) gets the address as one
// argument, with its output on /dev/null: what it says never reaches the game's stderr.
TEST(Browser, TheDesktopsOpenerGetsTheLinkAndItsChatterGoesNowhere) {
  TempDir folder;
  const fs::path record = folder.path() / "record";
  const fs::path opener = folder.path() / "xdg-open";
  std::ofstream(opener) << "#!/bin/sh\necho 'gio: no default browser'; echo 'xdg-open: oops' >&2\n"
                        << "out=$(readlink /proc/$$/fd/1); err=$(readlink /proc/$$/fd/2)\n"
                        << "printf '%s\\n' \"$1\" \"$out\" \"$err\" > '" << record.string()
                        << ".part' && mv '" << record.string() << ".part' '" << record.string()
                        << "'\n";
  fs::permissions(opener, fs::perms::owner_all);
  const std::string path = std::getenv("PATH");
  setenv("PATH", (folder.path().string() + ":" + path).c_str(), 1);
  LogLines log;
  const bool opened = browser::OpenUrl("https://example.org/parking?a=1&b=2");
  setenv("PATH", path.c_str(), 1);
  ASSERT_TRUE(opened);
  for (int i = 0; i < 1000 && !fs::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ostringstream seen;
  seen << std::ifstream(record).rdbuf();
  EXPECT_EQ(seen.str(), "https://example.org/parking?a=1&b=2\n/dev/null\n/dev/null\n");
  EXPECT_TRUE(log.lines.empty());
}

}  // namespace
