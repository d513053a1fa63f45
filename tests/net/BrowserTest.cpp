/*
 * Sends web, store and other addresses through browser::OpenUrl with a recording opener in place,
 * and checks that refused ones return false without reaching it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/Browser.h"
#include "support/Journal.h"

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
  // Removes the opener, whose lambda refers to the local list and must not outlive it.
  browser::SetOpener({});
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a", "http://127.0.0.1/",
                                              "market://details?id=x"}));
  // Three lines for three refusals, the empty address included.
  EXPECT_EQ(log.lines.size(), 3u);
}

}  // namespace
