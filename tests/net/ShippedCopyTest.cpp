#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/net/ShippedCopy.h"

namespace {

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Only a plain name of a file in the game's remote folder is read; a full address, a way out of
// the folder or a file the game does not ship give nothing.
TEST(ShippedCopy, ReadsOnlyTheFilesTheGameShipsInItsRemoteFolder) {
  const std::string settings =
      FileText(std::filesystem::path(PARKING_ASSETS_DIR) / "remote" / "settings.txt");
  ASSERT_FALSE(settings.empty());
  const struct {
    const char* address;
    std::optional<std::string> text;
  } cases[] = {
      {"settings.txt", settings},
      {"/settings.txt", settings},
      {"https://host/settings.txt", std::nullopt},
      {"../remote/settings.txt", std::nullopt},
      {"", std::nullopt},
      {"missing.txt", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(shipped_copy::ReadText(c.address).get(), c.text);
  }
}

}  // namespace
