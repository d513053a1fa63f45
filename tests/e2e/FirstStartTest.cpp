#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "level/InputSystem.h"
#include "menu/LevelSelect.h"
#include "platform/car/CarController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "state/FirstStart.h"
#include "state/SavedKeys.h"
#include "support/FramesUntil.h"
#include "support/Journal.h"
#include "support/ScenePlay.h"
#include "support/StoreFixture.h"
#include "support/TempDir.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A new save opened first by each of the shipped scenes.
class FirstStartTest : public ::testing::TestWithParam<const char*>, public ScenePlay {
 protected:
  TemporaryStore store;
  LogLines log;
  Engine engine{PARKING_ASSETS_DIR};
  Input& input = engine.GetOrAddSubsystem<Input>();

  FirstStartTest() : ScenePlay(engine, {.framesAfterOpen = 2, .framesAfterClick = 1}) {}
};

// Whichever scene opens it, a new save gets the first-start values before anything else runs,
// and every one of them: none is skipped because some other scene marked the save as started.
TEST_P(FirstStartTest, ANewSaveGetsTheFirstStartValuesInTheSceneThatOpensIt) {
  EXPECT_FALSE(first_start::ValuesPresent());
  Open(GetParam());
  EXPECT_TRUE(first_start::ValuesPresent());
  EXPECT_EQ(keys::FirstRun.Get(), 3);
  EXPECT_EQ(keys::LevelNum.Get(), 1);
  EXPECT_EQ(keys::carisBought0.Get(), 1);
  EXPECT_EQ(keys::AmbientSound.Get(), 3);
  EXPECT_EQ(keys::Car.Get(0), 3);
  EXPECT_EQ(keys::CarColor.Get(1), 3);
  EXPECT_EQ(keys::LevelXPtoUp.Get(), 10);
  EXPECT_EQ(keys::Mirror0.Get(9), 3);
  EXPECT_EQ(keys::CarFuel.Get(), 100);
  EXPECT_FALSE(store.prefs.HasKey("Coins"));
  EXPECT_FALSE(store.prefs.HasKey("Levelxpup"));
}

INSTANTIATE_TEST_SUITE_P(EveryScene, FirstStartTest,
                         ::testing::Values("Garage", "Game", "Day_Scene", "Sandbox", "Lot"));

TEST_F(FirstStartTest, AfterTheSandboxTheGarageOffersTheFirstLevel) {
  Open("Sandbox");
  Open("Garage");
  Click("Menu/Sidebar/LevelsButton");
  Click("Menu/Levels/Card/LevelList/Scroll/Grid/Level0");
  ASSERT_TRUE(Shown("Menu/Levels/Card/LevelList/Dialog"));
  Click("Menu/Levels/Card/LevelList/Dialog/Card/Play");
  ASSERT_TRUE(FramesUntil(engine, [&] { return engine.activeSceneName() == "Game"; }));
  EXPECT_TRUE(Shown("Levels/Level0"));
}

// The tank a new save starts with lets the first level be driven at once.
TEST_F(FirstStartTest, ALevelOpenedFirstOnANewSaveDrives) {
  Open("Game");
  const auto& car = *engine.FindObjectOfType<CarController>();
  const glm::vec3 start = car.transform().position();
  input.KeyDown(KeyCode::UpArrow);
  Frames(120);
  input.KeyUp(KeyCode::UpArrow);
  const auto& driving = SceneGet<InputSystem>(engine, "Controls");
  EXPECT_TRUE(driving.hasFuel());
  EXPECT_GT(glm::length(car.transform().position() - start), 3.0f);
}

// A save that cannot be read (here a folder where the file should be) may hold a player's
// progress: the scenes play on from memory and write no first-start values over it.
TEST(FirstStartOnAnUnreadSave, WritesNoFirstStartValues) {
  LogLines log;
  TempDir folder;
  std::filesystem::create_directories(folder.path() / "prefs.sqlite" / "inside");
  Prefs prefs(folder.path());
  Prefs::SetCurrent(&prefs);
  ASSERT_FALSE(prefs.WasRead());
  {
    Engine engine(PARKING_ASSETS_DIR);
    for (const char* scene : {"Sandbox", "Garage"}) {
      ASSERT_TRUE(engine.LoadSceneNow(scene));
      engine.Tick(kFrame);
    }
  }
  EXPECT_FALSE(prefs.HasKey("FirstRun"));
  EXPECT_FALSE(prefs.HasKey("LevelNum"));
  EXPECT_FALSE(first_start::ValuesPresent());
  Prefs::SetCurrent(nullptr);
}

}  // namespace
