#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

using ::testing::HasSubstr;

const std::string kTool = std::string(PARKING_BINARY_DIR) + "/parking-levels";
constexpr int kLevels = 30;

int CountLines(const std::string& text, const std::string& part) {
  std::istringstream lines(text);
  int count = 0;
  for (std::string line; std::getline(lines, line);) count += line.find(part) != std::string::npos;
  return count;
}

// The strongest end-to-end check the game has: every level of both level scenes planned and
// driven through the car's own controls and real physics, parked with no hit and, on the clock,
// with a quarter of it to spare.
TEST(LevelsTool, EveryLevelOfBothLevelScenesIsParkedWithNoHitInsideItsLimit) {
  TempDir scratch;
  const ProcessResult run = RunProcess(kTool, {}, scratch);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  for (const char* scene : {"Game ", "Day_Scene "}) {
    SCOPED_TRACE(scene);
    EXPECT_EQ(CountLines(run.out, scene), kLevels) << run.out;
  }
  EXPECT_EQ(CountLines(run.out, "  pass"), 2 * kLevels) << run.out;
  EXPECT_THAT(run.out, HasSubstr("60 levels: 60 passed, 0 failed"));
}

TEST(LevelsTool, RunsOneLevelWithAnotherTuningAndRefusesWhatItCannotRead) {
  TempDir scratch;
  const std::string tuning = (scratch.path() / "tuning.json").string();
  std::ofstream(tuning) << R"({"maxSteerAngle": 32, "motorTorque": 700})";
  const ProcessResult one =
      RunProcess(kTool, {"--scene", "Game", "--level", "3", "--tuning", tuning}, scratch);
  EXPECT_EQ(one.status, 0) << one.out << one.err;
  EXPECT_EQ(CountLines(one.out, "Game "), 1);
  EXPECT_THAT(one.out, HasSubstr("1 levels: 1 passed"));

  const struct {
    std::vector<std::string> args;
    int status;
    const char* says;
  } refused[] = {
      {{"--level", "x"}, 64, "--level takes a level index"},
      {{"--level", "30"}, 64, "past the scene's last level"},
      {{"--wheels"}, 64, "unknown or incomplete option --wheels"},
      {{"--car", "NoSuchCar"}, 2, "cannot read"},
      {{"--car", "Cone"}, 2, "has no CarController tuning"},
      {{"--garage-car", "4"}, 64, "--garage-car takes the index of one of the garage's cars"},
      {{"--upgrades", "4"}, 64, "--upgrades takes a step from 0 to 3"},
      {{"--scene", "Garage"}, 2, "has no level loader"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.says);
    const ProcessResult run = RunProcess(kTool, r.args, scratch);
    EXPECT_EQ(run.status, r.status);
    EXPECT_THAT(run.err, HasSubstr(r.says));
  }
}

// Every car the garage sells, as bought and with every upgrade at its top step, parks every level
// with no hit inside the limit: what a longer, heavier or quicker car changes stays fair. (The
// first car as bought is the run above.)
struct GarageSetup {
  int car;
  int steps;
};

class LevelsToolCar : public ::testing::TestWithParam<GarageSetup> {};

TEST_P(LevelsToolCar, ParksEveryLevel) {
  TempDir scratch;
  const GarageSetup setup = GetParam();
  const ProcessResult run =
      RunProcess(kTool,
                 {"--scene", "Game", "--garage-car", std::to_string(setup.car), "--upgrades",
                  std::to_string(setup.steps)},
                 scratch);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_THAT(run.out, HasSubstr("30 levels: 30 passed, 0 failed")) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Garage, LevelsToolCar,
                         ::testing::Values(GarageSetup{0, 3}, GarageSetup{1, 0}, GarageSetup{1, 3},
                                           GarageSetup{2, 0}, GarageSetup{2, 3}, GarageSetup{3, 0},
                                           GarageSetup{3, 3}),
                         [](const auto& info) {
                           return "Car" + std::to_string(info.param.car) + "Steps" +
                                  std::to_string(info.param.steps);
                         });

}  // namespace
