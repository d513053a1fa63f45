/*
 * Checks the game's command line, exit statuses and error lines without a window. Some tests start
 * the real executable through RunGame and read its status, error output and dump file; others call
 * Run or ParseArguments inside the test process. Each run gets a temporary directory for its data,
 * so saved preferences do not carry over between tests.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/app/Runner.h"
#include "support/ChildProcess.h"
#include "support/Journal.h"
#include "support/TempDir.h"

namespace {

using ::testing::HasSubstr;

// Runs the game executable and waits for it.
ProcessResult RunGame(const TempDir& scratch, const std::vector<std::string>& args) {
  // The scratch directory is handed on to RunProcess; it must outlive the call.
  return RunProcess(PARKING_EXECUTABLE, args, scratch);
}

TEST(HeadlessRunnerTest, RunsTheLevelSceneAndDumpsItsTree) {
  TempDir scratch;
  const auto dump = scratch.path() / "dump.json";
  const ProcessResult run =
      RunGame(scratch, {"--headless", "--scene", "Game", "--frames", "5", "--dt", "0.25",
                        "--data-dir", (scratch.path() / "data").string(), "--dump", dump.string()});
  // Stops here on failure, since the dump parsed next may then not exist.
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json tree = nlohmann::json::parse(std::ifstream(dump));
  EXPECT_EQ(tree["scene"], "Game");
  std::map<std::string, nlohmann::json> byPath;
  // Indexed by path, so the checks below do not depend on the order of the objects in the dump.
  for (const auto& object : tree["objects"]) byPath[object["path"]] = object;
  EXPECT_EQ(byPath["LevelLoader"]["components"], nlohmann::json::array({"LevelLoader"}));
  EXPECT_EQ(byPath["Levels/Level0"]["active"], true);
  EXPECT_EQ(byPath["Levels/Level1"]["active"], false);
  EXPECT_EQ(byPath["Levels/Level1/Bay"]["active"], true);  // own flag, though its level is hidden
  // The four frames after the start, at 0.25 s each, make the one second shown.
  EXPECT_EQ(byPath["Hud/ElapsedTime"]["text"], "00 : 01 : 00");  // started in frame 1 of 5
  EXPECT_TRUE(std::filesystem::exists(scratch.path() / "data" / "prefs.sqlite"));
}

// The error output is compared whole, so one more line on it would fail the test too.
TEST(HeadlessRunnerTest, RefusedFirstSceneExitsWithStatusTwo) {
  TempDir scratch;
  const ProcessResult run = RunGame(scratch, {"--headless", "--scene", "NoSuchScene", "--frames",
                                              "1", "--data-dir", scratch.path().string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "assets/scenes/NoSuchScene.json: cannot open the file\n");
}

TEST(HeadlessRunnerTest, BrokenSceneFileIsRefusedWithItsPlace) {
  TempDir assets;
  std::filesystem::create_directories(assets.path() / "scenes");
  // timerLabel is given a number where an object path belongs; the expected message points to it
  // by its position in the JSON.
  std::ofstream(assets.path() / "scenes" / "Broken.json")
      << R"({"objects": [{"name": "A", "components": [{"type": "Timer", "timerLabel": 3}]}]})";
  RunOptions options;
  options.headless = true;
  options.scene = "Broken";
  options.frames = 1;
  options.dataDir = assets.path() / "data";
  options.assetsDir = assets.path();
  // Has to exist before Run, so that it catches the lines logged during it.
  LogLines log;
  EXPECT_EQ(::Run(options), kExitBadScene);
  // The message names the file under assets/, although the assets directory is really a temporary
  // one.
  EXPECT_THAT(log.lines, ::testing::ElementsAre(
                             "assets/scenes/Broken.json: /objects/0/components/0/timerLabel: "
                             "expected an object path or null"));
}

TEST(HeadlessRunnerTest, BadOptionsAreRefused) {
  // In turn: a negative frame count, a zero time step, a step that is not a number, an option
  // without its value and an unknown option.
  const std::vector<std::vector<const char*>> refused = {
      {"parking", "--frames", "-3"}, {"parking", "--dt", "0"},     {"parking", "--dt", "abc"},
      {"parking", "--scene"},        {"parking", "--fly", "high"},
  };
  for (const auto& args : refused) {
    const auto parsed = ParseArguments(static_cast<int>(args.size()), args.data());
    // ParseArguments returns either the options or a string, and the string marks a refusal.
    EXPECT_TRUE(std::holds_alternative<std::string>(parsed)) << args[1];
  }
  const char* good[] = {"parking", "--headless", "--frames", "10", "--dt", "0.5"};
  const auto parsed = ParseArguments(6, good);
  ASSERT_TRUE(std::holds_alternative<RunOptions>(parsed));
  EXPECT_EQ(std::get<RunOptions>(parsed).frames, 10);
  EXPECT_DOUBLE_EQ(std::get<RunOptions>(parsed).frameTime, 0.5);
}

}  // namespace
