#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

const std::string kTool = std::string(PARKING_BINARY_DIR) + "/parking-economy";
constexpr int kLevels = 30;

std::vector<std::string> Lines(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The rows of the level table: the lines that start with a level index and its name.
std::vector<std::string> Rows(const std::string& text) {
  std::vector<std::string> rows;
  for (const std::string& line : Lines(text)) {
    std::istringstream words(line);
    int level = -1;
    std::string name;
    if (words >> level >> name && name != "levels") rows.push_back(line);
  }
  return rows;
}

// The shipped campaign carries a new player through: no empty tank, every clock beaten, the first
// colour and the second car bought within their levels.
TEST(EconomyTool, ANewPlayerGoesThroughTheShippedCampaign) {
  TempDir scratch;
  const ProcessResult run = RunProcess(kTool, {}, scratch);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_FALSE(lines.empty());
  for (const char* column : {"level", "name", "clock", "tries", "hits", "time", "award", "fuel%",
                             "fuel$", "tank", "coins", "played", "bought"}) {
    EXPECT_THAT(lines.front(), HasSubstr(column));
  }
  const std::vector<std::string> rows = Rows(run.out);
  EXPECT_EQ(rows.size(), static_cast<size_t>(kLevels)) << run.out;
  for (const std::string& row : rows) EXPECT_THAT(row, Not(HasSubstr("FAIL"))) << row;
  EXPECT_THAT(run.out, HasSubstr("30 levels in "));
  EXPECT_THAT(run.out, Not(HasSubstr("fuel bought 0 times")));  // the shop sold it on the way
  EXPECT_THAT(run.out, HasSubstr("first colour (1500 coins): bought after "));
  EXPECT_THAT(run.out, HasSubstr("second car (6000 coins): bought after "));
  EXPECT_THAT(lines.back(), StartsWith("economy: pass"));
}

// The same player held to targets the campaign cannot meet, or too slow for its clocks and its
// tank, is told so; a bad command line is refused.
TEST(EconomyTool, MissedTargetsFailAndBadOptionsAreRefused) {
  TempDir scratch;
  const struct {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{"--colour-within", "1"}, 1, "first colour (1500 coins): bought after "},
      {{"--car-within", "2"}, 1, "wanted within 2"},
      {{"--pace", "6"}, 1, "the player stopped at level "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    const ProcessResult run = RunProcess(kTool, c.args, scratch);
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    EXPECT_THAT(run.out, HasSubstr(c.says));
    EXPECT_THAT(Lines(run.out).back(), StartsWith("economy: FAIL"));
  }
  const struct {
    std::vector<std::string> args;
    int status;
    const char* says;
  } refused[] = {
      {{"--pace", "0.5"}, 64, "--pace takes a factor from 1 to 10"},
      {{"--hits", "2"}, 64, "--hits takes a share from 0 to 1"},
      {{"--retries", "x"}, 64, "--retries takes a share from 0 to 1"},
      {{"--car-within", "0"}, 64, "--car-within takes a number of levels"},
      {{"--coins"}, 64, "unknown or incomplete option --coins"},
      {{"--scene", "Garage"}, 2, "has no level loader"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.says);
    const ProcessResult run = RunProcess(kTool, r.args, scratch);
    EXPECT_EQ(run.status, r.status);
    EXPECT_THAT(run.err, HasSubstr(r.says));
  }
}

}  // namespace
