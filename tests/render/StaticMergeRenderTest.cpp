#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/engine/Engine.h"
#include "state/SavedKeys.h"
#include "support/Journal.h"
#include "support/RenderWindow.h"
#include "support/StoreFixture.h"

namespace {

// The front of the depot at the far end of the shipped lot (prefabs/LotScenery.json), in view
// from where level 0 starts.
constexpr glm::vec3 kDepotFront(0.0f, 3.5f, 47.9f);
constexpr const char* kDepot = "LotScenery/Buildings/Depot";

// Pixels whose colour differs by more than rounding: world-space vertices worked out on the CPU
// may land a hair away from the GPU's, which moves an edge pixel now and then, never a surface.
int DifferingPixels(const RenderedFrame& a, const RenderedFrame& b) {
  int differing = 0;
  for (size_t i = 0; i + 3 < a.pixels.size() && i + 3 < b.pixels.size(); i += 4) {
    for (size_t c = 0; c < 3; ++c) {
      if (std::abs(a.pixels[i + c] - b.pixels[i + c]) > 2) {
        ++differing;
        break;
      }
    }
  }
  return differing;
}

// A level scene in a real window, its frames drawn without time passing, so that the merged and
// the unmerged picture show the very same moment.
class StaticMergeRenderTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: the test command starts Xvfb";
    view = std::make_unique<RenderWindow>("Static merge render test", true);
    ASSERT_TRUE(view->open()) << "no GL 3.3 window on this display";
    keys::CarFuel.Set(100);
    keys::LevelID.Set(0);
    ASSERT_TRUE(view->engine().LoadSceneNow(GetParam()));
    view->Draw(60);  // the fade clears and the car settles
  }
  void TearDown() override { view.reset(); }

  RenderedFrame Still(bool merged) {
    view->renderer().MergeStaticGeometry(merged);
    RenderedFrame frame = view->Draw(1, 0.0);
    drawCalls = view->renderer().lastFrameSettings().drawCalls;
    return frame;
  }

  TemporaryStore store;
  LogLines quiet;
  std::unique_ptr<RenderWindow> view;
  int32_t drawCalls = 0;
};

TEST_P(StaticMergeRenderTest, AMergedLevelDrawsTheSamePixelsInFewerCalls) {
  const RenderedFrame merged = Still(true);
  const int32_t mergedCalls = drawCalls;
  const RenderedFrame unmerged = Still(false);
  EXPECT_LT(mergedCalls, drawCalls);
  EXPECT_LE(DifferingPixels(merged, unmerged), merged.width * merged.height / 1000);
}

TEST_P(StaticMergeRenderTest, AMergedBuildingThatIsHiddenDisappearsAndComesBack) {
  const RenderedFrame shown = Still(true);
  SceneObject* depot = view->engine().Find(kDepot);
  ASSERT_NE(depot, nullptr);
  depot->SetActive(false);
  const RenderedFrame hidden = Still(true);
  const Rgb wall = shown.At(kDepotFront), past = hidden.At(kDepotFront);
  EXPECT_GT(std::abs(wall.r - past.r) + std::abs(wall.g - past.g) + std::abs(wall.b - past.b), 30)
      << wall.r << " " << wall.g << " " << wall.b;
  // What is left of the merge draws as the scene without the depot would.
  EXPECT_LE(DifferingPixels(hidden, Still(false)), hidden.width * hidden.height / 1000);
  depot->SetActive(true);
  EXPECT_LE(DifferingPixels(shown, Still(true)), shown.width * shown.height / 1000);
}

INSTANTIATE_TEST_SUITE_P(LevelScenes, StaticMergeRenderTest,
                         ::testing::Values("Game", "Day_Scene"));

}  // namespace
