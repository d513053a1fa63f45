/*
 * Checks which remote addresses the build agrees to fetch. SetBase stores the build's address and
 * a list of further hosts, and Resolve then turns a file name or a full address into the one to
 * fetch, or into nothing plus a log line. That setting outlives a call, so the fixture clears it
 * after each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/net/RemoteAddress.h"
#include "support/Journal.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class RemoteAddressTest : public ::testing::Test {
 protected:
  void TearDown() override { remote_address::SetBase({}); }
};

TEST_F(RemoteAddressTest, FileNamesAreTakenUnderTheBuildsAddressAndFullAddressesOnItsHosts) {
  const struct {
    const char* base;
    const char* otherHosts;
    const char* address;
    std::optional<std::string> fetched;
  } cases[] = {
      {"https://host/parking/", "", "settings.txt", "https://host/parking/settings.txt"},
      {"https://host/parking", "", "settings.txt", "https://host/parking/settings.txt"},
      {"https://host/parking/", "", "/promotion.png", "https://host/parking/promotion.png"},
      {"https://host/parking/", "", "", "https://host/parking/"},
      {"https://host/parking/", "", "http://HOST:8080/x.png", "http://HOST:8080/x.png"},
      {"https://host/parking/", "", "http://other/x.txt", std::nullopt},
      {"https://host/parking/", "", "http://192.168.1.1/x.png", std::nullopt},
      {"https://host/parking/", "", "http://host@other/x.png", std::nullopt},
      {"https://host/parking/", "", "http://host.other/x.png", std::nullopt},
      {"https://host/parking/", "", "file://host/etc/passwd", std::nullopt},
      {"https://host/parking/", "", "ftp://host/x.txt", std::nullopt},
      {"https://host/parking/", "", "http://host/a b.png", std::nullopt},
      {"https://host/parking/", "cdn.example.org, Other", "http://other/x.txt",
       "http://other/x.txt"},
      {"https://host/parking/", "cdn.example.org, Other", "https://cdn.example.org/x.png",
       "https://cdn.example.org/x.png"},
      {"https://host/parking/", "cdn.example.org", "https://example.org/x.png", std::nullopt},
      {"", "other", "http://other/x.txt", std::nullopt},
      {"", "", "settings.txt", std::nullopt},
      {"", "", "", std::nullopt},
  };
  // A file name is joined to the base with a single slash. A full address is judged by its host
  // alone, ignoring case and port, so HOST:8080 passes for host. In host@other the host is other,
  // and listing cdn.example.org does not admit example.org. Without a base even a listed host is
  // refused.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " + " + c.address);
    // Setting the base again also lets the notice about missing settings be logged anew, so
    // consecutive cases with an empty base still log one line each.
    remote_address::SetBase(c.base, c.otherHosts);
    LogLines log;
    EXPECT_EQ(remote_address::Resolve(c.address), c.fetched);
    EXPECT_EQ(log.lines.size(), c.fetched ? 0u : 1u);
  }
}

TEST_F(RemoteAddressTest, WithoutAnAddressTheLogSaysOnceThatRemoteSettingsAreOff) {
  remote_address::SetBase({});
  LogLines log;
  for (int scene = 0; scene < 3; ++scene) remote_address::Resolve("settings.txt");
  ASSERT_THAT(log.lines, ElementsAre(HasSubstr("remote settings are off")));
  // A full address is refused as well, and without a second notice.
  EXPECT_EQ(remote_address::Resolve("https://host/settings.txt"), std::nullopt);
  EXPECT_EQ(log.lines.size(), 1u);
  remote_address::SetBase("https://host/");
  log.lines.clear();
  remote_address::Resolve("settings.txt");
  EXPECT_THAT(log.lines, IsEmpty());
}

}  // namespace
