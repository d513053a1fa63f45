#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "level/LevelLoader.h"
#include "level/ParkingManager.h"
#include "level/PauseMen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"
#include "state/SavedKeys.h"
#include "support/Journal.h"
#include "support/StoreFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The shipped level scene.
class LevelSceneTest : public ::testing::Test {
 protected:
  TemporaryStore store;
  Engine engine{PARKING_ASSETS_DIR};

  bool Shown(int level) const {
    return engine.Find("Levels/Level" + std::to_string(level))->activeSelf();
  }
};

struct LevelChoice {
  std::optional<int32_t> stored;  // "LevelID" before the scene loads; nullopt: never written
  int shown;
  bool repaired;  // reset to 0 with the "last Level" line
};

TEST_F(LevelSceneTest, ShowsOnlyTheChosenLevelBeforeAnythingStarts) {
  constexpr int kLevels = 30;
  const LevelChoice cases[] = {
      {std::nullopt, 0, false}, {1, 1, false}, {29, 29, false}, {kLevels, 0, true}, {-1, 0, true}};
  for (const char* scene : {"Game", "Day_Scene"}) {
    for (const LevelChoice& c : cases) {
      SCOPED_TRACE(std::string(scene) + " " + (c.stored ? std::to_string(*c.stored) : "absent"));
      store.prefs.DeleteAll();
      if (c.stored) keys::LevelID.Set(*c.stored);
      LogLines log;
      ASSERT_TRUE(engine.LoadSceneNow(scene));
      // A build without a remote settings address says so once a run; that line is not the
      // level loader's.
      std::erase_if(log.lines, [](const std::string& line) {
        return line.starts_with("remote settings are off");
      });
      // No frame has run yet: nothing has started.
      for (int level = 0; level < kLevels; ++level) EXPECT_EQ(Shown(level), level == c.shown);
      EXPECT_EQ(engine.FindWithTag("Manager"),
                engine.Find("Levels/Level" + std::to_string(c.shown) + "/Manager"));
      EXPECT_EQ(keys::LevelID.Get(), c.repaired ? 0 : c.stored.value_or(0));
      if (c.repaired) {
        EXPECT_THAT(log.lines, ElementsAre("last Level"));
      } else {
        EXPECT_THAT(log.lines, IsEmpty());
      }
    }
  }
}

TEST(LevelLoaderTest, WithoutLevelsItRepairsTheChoiceAndShowsNothing) {
  TemporaryStore store;
  TempDir assets;
  Engine engine(assets.path());
  keys::LevelID.Set(2);
  LogLines log;
  engine.CreateObject("Loader").AddComponent<LevelLoader>();
  EXPECT_EQ(keys::LevelID.Get(), 0);
  EXPECT_THAT(log.lines, ElementsAre("last Level"));
}

TEST_F(LevelSceneTest, TimerShowsMinutesSecondsAndHundredthsOfScaledTime) {
  ASSERT_TRUE(engine.LoadSceneNow("Game"));
  // The level's clock would end the attempt, and the elapsed time with it, long before.
  engine.FindWithTag("Manager")->GetComponent<ParkingManager>()->timeLimit = false;
  const Text& label = *engine.Find("Hud/ElapsedTime")->GetComponent<Text>();
  constexpr double kFrame = 0.25;  // exact in binary, so the elapsed times below are exact
  engine.Tick(kFrame);             // the timer starts here
  struct Reading {
    double elapsed;
    const char* shown;
  };
  const Reading readings[] = {{75.5, "01 : 15 : 50"},
                              {605.25, "10 : 05 : 25"},
                              {6000.0, "100 : 00 : 00"},
                              {6061.75, "101 : 01 : 75"}};
  double elapsed = 0.0;
  for (const Reading& r : readings) {
    for (; elapsed < r.elapsed; elapsed += kFrame) engine.Tick(kFrame);
    EXPECT_EQ(label.text(), r.shown);
  }

  engine.Find("Controls")->GetComponent<PauseMen>()->Pause();
  engine.Tick(kFrame);  // the pause takes hold at the end of the frame
  EXPECT_EQ(label.text(), "101 : 02 : 00");
  for (int i = 0; i < 40; ++i) engine.Tick(kFrame);
  EXPECT_EQ(label.text(), "101 : 02 : 00");  // paused
}

}  // namespace
