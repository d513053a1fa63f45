#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/QualitySettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "state/SavedKeys.h"
#include "support/Journal.h"
#include "support/RenderWindow.h"
#include "support/StoreFixture.h"

namespace {

// The garage in a real window: the car on its turntable in the colour the save holds, and the
// level list over it.
class GarageRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: the test command starts Xvfb";
    view = std::make_unique<RenderWindow>("Parking garage render test", true);
    ASSERT_TRUE(view->open()) << "no GL 3.3 window on this display";
  }
  void TearDown() override {
    QualitySettings::SetQualityLevel(defaultLevel, true);
    view.reset();
  }

  const int32_t defaultLevel = QualitySettings::GetQualityLevel();
  TemporaryStore store;
  LogLines quiet;
  std::unique_ptr<RenderWindow> view;
};

TEST_F(GarageRenderTest, TheCarWearsItsStoredColourAndTheLevelListOpensOverIt) {
  keys::firstgdpr.Set(4);  // consent given: nothing covers the garage
  keys::carisBought.Set(1, 1);
  keys::numbercoloronstart.Set(1);  // blue
  Engine& engine = view->engine();
  ASSERT_TRUE(engine.LoadSceneNow("Garage"));
  const RenderedFrame& frame = view->Draw(60);  // the fade clears
  ASSERT_EQ(frame.width, 1280);
  const SceneObject* car = engine.Find("Car");
  const Rgb body = frame.At(car->transform().TransformPoint({0.0f, 0.75f, 0.0f}));
  EXPECT_GT(body.b, body.r + 80) << body.r << " " << body.g << " " << body.b;
  EXPECT_GT(body.b, body.g + 40);

  engine.Find("Menu/Sidebar/LevelsButton")->GetComponent<Button>()->onClick.Invoke();
  view->Draw();
  // The first tile, open, in the tiles' blue; the last of the first row still locked and dark.
  auto tile = [&](int level) {
    const std::string path = "Menu/Levels/Card/LevelList/Scroll/Grid/Level" + std::to_string(level);
    const RectTransform* rect = engine.Find(path)->GetComponent<RectTransform>();
    return frame.AtScreen(rect->placed().At({0.1f, 0.5f}));  // beside the stars and the lock
  };
  const Rgb open = tile(0);
  EXPECT_GT(open.b, 140) << open.r << " " << open.g << " " << open.b;
  EXPECT_GT(open.b, open.r + 60);
  const Rgb dark = tile(5);
  EXPECT_LT(dark.b, 90) << dark.r << " " << dark.g << " " << dark.b;
}

}  // namespace
