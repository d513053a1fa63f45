/*
 * Checks the game's command line, exit statuses and error output. Most tests start the real
 * executable through RunGame or RunProcess and compare its status, output and files; the broken
 * scene and option tests call Run and ParseArguments inside the test process instead. Runs that
 * save do so under a temporary folder, so they do not share saved data. Exact comparisons of
 * stderr also catch stray extra lines.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/app/Runner.h"
#include "support/ChildProcess.h"
#include "support/Journal.h"
#include "support/TempDir.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Runs the game executable and waits for it.
ProcessResult RunGame(const TempDir& scratch, const std::vector<std::string>& args) {
  return RunProcess(PARKING_EXECUTABLE, args, scratch);
}

TEST(HeadlessRunnerTest, RunsTheLevelSceneAndDumpsItsTree) {
  TempDir scratch;
  const auto dump = scratch.path() / "dump.json";
  const ProcessResult run =
      RunGame(scratch, {"--headless", "--scene", "Game", "--frames", "5", "--dt", "0.25",
                        "--data-dir", (scratch.path() / "data").string(), "--dump", dump.string()});
  // Stops here on failure, printing the child's stderr, since the checks below need the dump it
  // writes.
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json tree = nlohmann::json::parse(std::ifstream(dump));
  EXPECT_EQ(tree["scene"], "Game");
  std::map<std::string, nlohmann::json> byPath;
  // Indexed by path so the checks do not depend on the order of objects in the dump. A path that
  // is absent yields a null value and fails its comparison.
  for (const auto& object : tree["objects"]) byPath[object["path"]] = object;
  EXPECT_EQ(byPath["LevelLoader"]["components"], nlohmann::json::array({"LevelLoader"}));
  EXPECT_EQ(byPath["Levels/Level0"]["active"], true);
  EXPECT_EQ(byPath["Levels/Level1"]["active"], false);
  EXPECT_EQ(byPath["Levels/Level1/Bay"]["active"], true);  // own flag, though its level is hidden
  // The four frames after the first add 4 x 0.25 s, which makes the one second shown.
  EXPECT_EQ(byPath["Hud/ElapsedTime"]["text"], "00 : 01 : 00");  // started in frame 1 of 5
  // The test never creates the data folder itself, so this also covers a first run without one.
  EXPECT_TRUE(std::filesystem::exists(scratch.path() / "data" / "prefs.sqlite"));
}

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
  // The number 3 stands where timerLabel takes a path or null, and the expected message points at
  // that very field.
  std::ofstream(assets.path() / "scenes" / "Broken.json")
      << R"({"objects": [{"name": "A", "components": [{"type": "Timer", "timerLabel": 3}]}]})";
  RunOptions options;
  options.headless = true;
  options.scene = "Broken";
  options.frames = 1;
  options.dataDir = assets.path() / "data";
  options.assetsDir = assets.path();
  // Has to exist before Run is called, to collect the lines logged during it.
  LogLines log;
  EXPECT_EQ(::Run(options), kExitBadScene);
  // The message names the file under assets/scenes although the folder really used is a temporary
  // one. ElementsAre also requires this to be the only line.
  EXPECT_THAT(log.lines, ::testing::ElementsAre(
                             "assets/scenes/Broken.json: /objects/0/components/0/timerLabel: "
                             "expected an object path or null"));
}

TEST(HeadlessRunnerTest, BadOptionsAreRefused) {
  // Covers a negative count, a zero or non-numeric time step, a missing or empty value, an unknown
  // option in both spellings, and a value given to the flag --headless.
  const std::vector<std::vector<const char*>> refused = {
      {"parking", "--frames", "-3"}, {"parking", "--dt", "0"},      {"parking", "--dt", "abc"},
      {"parking", "--scene"},        {"parking", "--fly", "high"},  {"parking", "--fly=high"},
      {"parking", "--frames=x"},     {"parking", "--headless=yes"}, {"parking", "--dt="},
  };
  for (const auto& args : refused) {
    const auto parsed = ParseArguments(static_cast<int>(args.size()), args.data());
    // A string in the result means refusal; accepted arguments come back as RunOptions.
    EXPECT_TRUE(std::holds_alternative<std::string>(parsed)) << args[1];
  }
}

// Each option's value may follow it as the next argument or be joined to it with '='.
TEST(HeadlessRunnerTest, ValuesFollowTheirOptionOrAreJoinedWithAnEqualsSign) {
  // The folder name contains '=' itself: "--data-dir=saves=old" must split at the first sign only
  // and give "saves=old".
  const std::vector<std::vector<const char*>> spellings = {
      {"parking", "--headless", "--frames", "10", "--dt", "0.5", "--scene", "Sandbox", "--data-dir",
       "saves=old"},
      {"parking", "--headless", "--frames=10", "--dt=0.5", "--scene=Sandbox",
       "--data-dir=saves=old"},
      {"parking", "--frames=10", "--headless", "--dt", "0.5", "--scene=Sandbox", "--data-dir",
       "saves=old"},
  };
  for (const auto& args : spellings) {
    const auto parsed = ParseArguments(static_cast<int>(args.size()), args.data());
    // The message is evaluated only when the check fails, so std::get finds the string alternative
    // there.
    ASSERT_TRUE(std::holds_alternative<RunOptions>(parsed)) << std::get<std::string>(parsed);
    const RunOptions& options = std::get<RunOptions>(parsed);
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 10);
    EXPECT_DOUBLE_EQ(options.frameTime, 0.5);
    EXPECT_EQ(options.scene, "Sandbox");
    EXPECT_EQ(options.dataDir, std::filesystem::path("saves=old"));
  }
}

// As command-line programs do: the usage and the version go to standard output with status 0,
// whatever else is on the line; a bad line gets the usage on stderr and status 64.
TEST(HeadlessRunnerTest, HelpAndVersionPrintOnStandardOutputAndSucceed) {
  TempDir scratch;
  const std::string usage = Usage();
  const std::string version = std::string("parking ") + PARKING_VERSION + "\n";
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--help"}, usage},
      {{"-h"}, usage},
      {{"--headless", "--help", "--frames", "1"}, usage},
      {{"--version"}, version},
  };
  for (const auto& [args, expected] : cases) {
    const ProcessResult run = RunGame(scratch, args);
    EXPECT_EQ(run.status, 0) << args[0];
    EXPECT_EQ(run.out, expected) << args[0];
    EXPECT_EQ(run.err, "") << args[0];
  }
  EXPECT_THAT(usage, HasSubstr("--version"));
  EXPECT_EQ(Version(), std::string(PARKING_VERSION));
  const ProcessResult bad = RunGame(scratch, {"--fly"});
  EXPECT_EQ(bad.status, kExitUsage);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, "parking: unknown option --fly\n" + usage);
}

// Without a sound device the game says so in one line; ALSA's own complaints (nine lines of
// "ALSA lib …" for a missing card) stay out of stderr.
TEST(HeadlessRunnerTest, WithoutASoundDeviceStderrHasOneLineForIt) {
  // The run below is windowed, so it needs a display.
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: the test command starts Xvfb";
  TempDir scratch;
  // Null when the variable is unset, hence the check below before a std::string is built from it.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  const ProcessResult run = RunProcess(
      PARKING_EXECUTABLE,
      {"--scene", "Garage", "--frames", "30", "--data-dir", (scratch.path() / "data").string()},
      scratch,
      {"SDL_AUDIODRIVER=alsa", "AUDIODEV=no-such-sound-card",
       "ASAN_OPTIONS=" + std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("no sound: "));
  EXPECT_THAT(run.err, Not(HasSubstr("ALSA lib")));
}

// A windowed run with no display ends at once with one line and status 1, whether no display is
// named or the one named does not answer (SDL would fall back to drawing nowhere, unseen).
TEST(HeadlessRunnerTest, WithoutADisplayTheWindowedGameExitsWithOneLine) {
  TempDir scratch;
  // The first set names no display, the second names one expected not to answer. SDL_VIDEODRIVER
  // is emptied in both so that a driver chosen in the surrounding environment does not decide the
  // outcome.
  const std::vector<std::vector<std::string>> environments = {
      {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="},
      {"DISPLAY=:1999", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="},
  };
  // Taken by value because each run adds its own entry to the list.
  for (std::vector<std::string> environment : environments) {
    // Wayland sockets are looked up in this folder, so pointing it at the scratch folder keeps a
    // running desktop session from being found.
    environment.push_back("XDG_RUNTIME_DIR=" + scratch.path().string());
    const ProcessResult run = RunProcess(
        PARKING_EXECUTABLE,
        {"--scene", "Garage", "--frames", "3", "--data-dir", (scratch.path() / "data").string()},
        scratch, environment);
    EXPECT_EQ(run.status, kExitFailure) << environment[0];
    EXPECT_EQ(run.err, "no window: no display to open it on (see DISPLAY, WAYLAND_DISPLAY)\n")
        << environment[0];
  }
}

}  // namespace
