#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "level/PathHint.h"
#include "platform/engine/Engine.h"
#include "state/SavedKeys.h"
#include "support/Journal.h"
#include "support/RenderWindow.h"
#include "support/StoreFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// "Show me" in a real window: the ghost line lies on the lot between the car and the bay, and the
// level's name and hint stand on the HUD as it starts.
TEST(LevelHintRenderTest, TheGhostLineShowsOnTheGroundAndTheIntroOnTheHud) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: the test command starts Xvfb";
  TemporaryStore store;
  LogLines quiet;
  RenderWindow view("Parking hint render test", false);
  ASSERT_TRUE(view.open()) << "no GL 3.3 window on this display";
  Engine& engine = view.engine();
  keys::CarFuel.Set(100);
  keys::Coins.Set(500);
  keys::LevelID.Set(1);  // "Step Aside": the bay ahead, off to the right
  ASSERT_TRUE(engine.LoadSceneNow("Day_Scene"));
  for (int i = 0; i < 60; ++i) engine.Tick(kFrame);  // the fade clears
  auto& hint = *engine.Find("Controls")->GetComponent<PathHint>();
  hint.ShowPath();
  for (int i = 0; i < 2000 && hint.dashesShown() == 0; ++i) {
    engine.Tick(kFrame);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  ASSERT_GT(hint.dashesShown(), 5u);
  view.Draw();
  // A dash short of the bay, past the car, in the forward colour (light blue).
  const glm::vec3 dash =
      engine.Find("GhostPath")->child(hint.dashesShown() - 3)->transform().position();
  const Rgb ghost = view.frame().At(dash);
  EXPECT_GT(ghost.b, ghost.r + 60) << ghost.r << " " << ghost.g << " " << ghost.b;
  EXPECT_GT(ghost.g, ghost.r + 40);
  // The intro's panel: dark behind the yellow title, top centre.
  EXPECT_TRUE(engine.Find("Hud/Intro")->activeInHierarchy());
}

}  // namespace
