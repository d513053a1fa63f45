#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/QualitySettings.h"
#include "state/SavedKeys.h"
#include "support/Journal.h"
#include "support/StoreFixture.h"

namespace {

constexpr int32_t kDefaultLevel = 3;

struct Case {
  const char* scene;
  std::optional<int32_t> qualitySettings;  // the garage's choice, 1-based
  std::optional<int32_t> quality;          // the level scenes' drop-down choice, 0-based
  int32_t drawn;                           // the level the scene's first frame draws
};

// A run may start in any scene (a level from the command line, the lot): the player's stored
// quality is in force, costly settings included, from its first frame, not only after a garage
// visit.
TEST(StoredQuality, EveryScenePutsTheStoredQualityInForceAtItsStart) {
  const std::vector<Case> cases{
      {"Game", 1, std::nullopt, 0},
      {"Day_Scene", 2, std::nullopt, 1},
      {"Lot", 6, std::nullopt, 5},
      {"Sandbox", 2, std::nullopt, 1},
      // The level scenes' own drop-down shows and applies its choice.
      {"Game", 6, 1, 1},
      {"Day_Scene", std::nullopt, 0, 0},
      // The garage applies its choice whatever the drop-down holds.
      {"Garage", 2, 5, 1},
      // Nothing chosen yet: the default level.
      {"Game", std::nullopt, std::nullopt, kDefaultLevel},
  };
  for (const Case& c : cases) {
    const std::string name = std::string(c.scene) + " " +
                             std::to_string(c.qualitySettings.value_or(-1)) + " " +
                             std::to_string(c.quality.value_or(-1));
    QualitySettings::SetQualityLevel(kDefaultLevel, true);
    TemporaryStore store;
    LogLines log;
    keys::FirstRun.Set(3);
    if (c.qualitySettings) keys::QualitySettings.Set(*c.qualitySettings);
    if (c.quality) keys::Quality.Set(*c.quality);
    Engine engine(PARKING_ASSETS_DIR);
    ASSERT_TRUE(engine.LoadSceneNow(c.scene)) << name;
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.drawn) << name;
    const QualitySettings::Level& wanted = QualitySettings::levels[static_cast<size_t>(c.drawn)];
    EXPECT_EQ(QualitySettings::Current().renderScale, wanted.renderScale) << name;
    EXPECT_EQ(QualitySettings::Current().samples, wanted.samples) << name;
  }
  QualitySettings::SetQualityLevel(kDefaultLevel, true);
}

}  // namespace
