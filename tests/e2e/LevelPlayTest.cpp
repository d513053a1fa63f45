#include <gtest/gtest.h>

#include "level/InputSystem.h"
#include "level/ParkingManager.h"
#include "platform/engine/Engine.h"
#include "state/SavedKeys.h"
#include "support/Journal.h"
#include "support/LevelDriver.h"
#include "support/StoreFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kLevels = 12;

struct Attempt {
  bool scored = false;
  int32_t collisions = 0;
  float gameSeconds = 0.0f;
};

// Plays one level of one level scene with the controls the scene offers (the keyboard at dusk,
// the on-screen controls by day), through to the finish screen.
Attempt Play(const char* scene, int32_t level) {
  TemporaryStore store;
  LogLines quiet;  // the remote settings address is not served here
  keys::LevelID.Set(level);
  keys::CarFuel.Set(100);
  Engine engine(PARKING_ASSETS_DIR);
  if (!engine.LoadSceneNow(scene)) return {};
  auto* parking = engine.FindWithTag("Manager")->GetComponent<ParkingManager>();
  for (int i = 0; i < 30; ++i) engine.Tick(kFrame);  // the fade clears, the car settles
  LevelDriver driver(engine);
  const float started = engine.clock().time;
  for (int frame = 0; frame < 90 * 60 && !parking->finished() && parking->enabled(); ++frame) {
    driver.Drive();
    engine.Tick(kFrame);
  }
  return {parking->finished(), parking->CollisionCount,
          static_cast<float>(engine.clock().time) - started};
}

TEST(LevelPlay, EveryLevelOfBothLevelScenesCanBeParkedAndIsScored) {
  for (const char* scene : {"Game", "Day_Scene"}) {
    for (int32_t level = 0; level < kLevels; ++level) {
      SCOPED_TRACE(std::string(scene) + " level " + std::to_string(level));
      const Attempt attempt = Play(scene, level);
      EXPECT_TRUE(attempt.scored) << attempt.gameSeconds << " s, " << attempt.collisions
                                  << " collisions";
      EXPECT_LT(attempt.collisions, 3);
    }
  }
}

}  // namespace
