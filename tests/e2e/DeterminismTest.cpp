#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/engine/Prefs.h"
#include "platform/pilot/PilotReplay.h"
#include "state/SavedKeys.h"
#include "support/Journal.h"
#include "support/TempDir.h"

namespace {

// `name = value` lines of the pinned replay; `#` starts a comment line.
std::map<std::string, std::string> ReadPinned() {
  std::ifstream in(PARKING_TESTS_DIR "/replay.txt");
  std::map<std::string, std::string> pinned;
  for (std::string line; std::getline(in, line);) {
    const size_t equals = line.find(" = ");
    if (line.starts_with("#") || equals == std::string::npos) continue;
    pinned[line.substr(0, equals)] = line.substr(equals + 3);
  }
  return pinned;
}

class DeterminismTest : public ::testing::Test {
 protected:
  LogLines quiet;
  TempDir folder;
  std::map<std::string, std::string> pinned = ReadPinned();

  ReplayDigest Replay(const std::string& save) {
    const std::optional<ReplayDigest> digest =
        ReplayWithPilot({.assets = PARKING_ASSETS_DIR,
                         .saveFolder = folder.path() / save,
                         .scene = pinned.at("scene"),
                         .frames = std::stoi(pinned.at("frames")),
                         .frameTime = 1.0 / std::stoi(pinned.at("framesPerSecond"))});
    if (!digest) throw std::runtime_error("the replay's scene has no car or no bay");
    return *digest;
  }
};

// The whole simulation of a level (physics, the car, the level's rules, what it saves) ends in
// the pose and the save that were pinned.
TEST_F(DeterminismTest, AReplayOfALevelParkedByThePilotEndsInThePinnedPoseAndSave) {
  const ReplayDigest digest = Replay("pinned");
  std::printf(
      "replay of %s: pose = %s, save = %s (%s); pinned in tests/replay.txt, where a "
      "commit that moves the simulation on purpose puts its new hashes\n",
      pinned.at("scene").c_str(), digest.pose.c_str(), digest.save.c_str(), digest.where.c_str());
  // The drive pinned is a real parking: the level is scored, the next one unlocked.
  Prefs save(folder.path() / "pinned");
  EXPECT_GT(save.GetInt(keys::Coins.name), 0);
  EXPECT_EQ(save.GetInt(keys::LevelNum.name), 2);
  const std::string update =
      "; if a change of this commit moves the simulation on purpose, put "
      "the new hashes in tests/replay.txt and say in the commit what moved";
  EXPECT_EQ(digest.pose, pinned.at("pose")) << "the car's final pose differs" << update;
  EXPECT_EQ(digest.save, pinned.at("save")) << "the save differs" << update;
}

// Nothing that one run leaves behind (statics, a random generator, a clock) reaches the next.
TEST_F(DeterminismTest, TwoReplaysInOneProcessAgree) {
  const ReplayDigest first = Replay("first");
  const ReplayDigest second = Replay("second");
  EXPECT_EQ(first.pose, second.pose);
  EXPECT_EQ(first.save, second.save);
}

}  // namespace
