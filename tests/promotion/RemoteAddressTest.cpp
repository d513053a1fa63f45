/*
 * Checks how an address is resolved against a base address: relative names are joined to it with
 * exactly one slash, full addresses pass through unchanged, and a relative name without a base
 * gives no result. It also checks that the missing base is logged once and not on each call.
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
  // The base outlives a single test, so it is cleared to keep one test's address out of the next.
  void TearDown() override { remote_address::SetBase({}); }
};

TEST_F(RemoteAddressTest, FileNamesAreTakenUnderTheBuildsAddressAndFullAddressesAsTheyAre) {
  const struct {
    const char* base;
    const char* address;
    std::optional<std::string> fetched;
  } cases[] = {
      {"https://host/parking/", "settings.txt", "https://host/parking/settings.txt"},
      {"https://host/parking", "settings.txt", "https://host/parking/settings.txt"},
      {"https://host/parking/", "/promotion.png", "https://host/parking/promotion.png"},
      {"https://host/parking/", "", "https://host/parking/"},
      {"https://host/parking/", "http://other/x.txt", "http://other/x.txt"},
      {"", "http://other/x.txt", "http://other/x.txt"},
      {"", "settings.txt", std::nullopt},
      {"", "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " + " + c.address);
    remote_address::SetBase(c.base);
    LogLines log;
    EXPECT_EQ(remote_address::Resolve(c.address), c.fetched);
  }
}

TEST_F(RemoteAddressTest, WithoutAnAddressTheLogSaysOnceThatRemoteSettingsAreOff) {
  remote_address::SetBase({});
  LogLines log;
  for (int scene = 0; scene < 3; ++scene) remote_address::Resolve("settings.txt");
  ASSERT_THAT(log.lines, ElementsAre(HasSubstr("remote settings are off")));
  // A full address needs no base, so it resolves without adding a line to the log.
  remote_address::Resolve("https://host/settings.txt");
  EXPECT_EQ(log.lines.size(), 1u);
  // With a base set, the same name that caused the message before must now resolve silently.
  remote_address::SetBase("https://host/");
  log.lines.clear();
  remote_address::Resolve("settings.txt");
  EXPECT_THAT(log.lines, IsEmpty());
}

}  // namespace
