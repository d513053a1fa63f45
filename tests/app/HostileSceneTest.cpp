#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The game finds its assets next to itself: a copy of it beside a scenes folder of our own runs
// the real executable on files the test writes.
TEST(HostileSceneTest, ARefusedFirstSceneEndsTheGameWithStatusTwoAndOneLine) {
  TempDir game;
  fs::copy_file(PARKING_EXECUTABLE, game.path() / "parking");
  const fs::path scenes = game.path() / "assets" / "scenes";
  fs::create_directories(scenes);
  std::ofstream(scenes / "Far.json")
      << R"({"objects": [{"name": "A", "position": [1e309, 0, 0]}]})";
  std::ofstream(scenes / "Deep.json") << R"({"objects": )" << std::string(100'000, '[') << "}";
  // A key that would clear the terminal and break the line if it reached stderr as it is.
  std::ofstream(scenes / "Steer.json")
      << R"({"objects": [{"name": "A", "x\u001b[2J\ny\r\u0007\u009b": 1}]})";

  const struct {
    const char* scene;
    const char* line;
  } cases[] = {
      {"Far", "assets/scenes/Far.json: number overflow parsing '1e309'\n"},
      {"Deep", "assets/scenes/Deep.json: nested deeper than 160 levels\n"},
      {"Steer",
       "assets/scenes/Steer.json: /objects/0/x\\x1b[2J\\ny\\r\\x07\\u009b: unknown key "
       "'x\\x1b[2J\\ny\\r\\x07\\u009b'\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    const ProcessResult run = RunProcess((game.path() / "parking").string(),
                                         {"--headless", "--scene", c.scene, "--frames", "1",
                                          "--data-dir", (game.path() / "data").string()},
                                         game);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, c.line);
  }
}

}  // namespace
