#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/app/Window.h"
#include "platform/engine/Engine.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "state/SavedKeys.h"
#include "support/Journal.h"
#include "support/RenderedFrame.h"
#include "support/StoreFixture.h"

namespace {

// The garage in a real window: the car on its turntable in the colour the save holds, and the
// level list over it.
class GarageRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: the test command starts Xvfb";
    window = Window::Open({"Parking garage render test", 1280, 720, false});
    ASSERT_TRUE(window) << "no GL 3.3 window on this display";
    engine = std::make_unique<Engine>(PARKING_ASSETS_DIR);
    engine->AddSubsystem(std::make_unique<UiSystem>(*engine));
    renderer =
        &static_cast<GlRenderer&>(engine->AddSubsystem(std::make_unique<GlRenderer>(*engine)));
  }
  void TearDown() override {
    QualitySettings::SetQualityLevel(defaultLevel, true);
    engine.reset();
    window.reset();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      engine->Tick(1.0 / 60.0);
      window->Present();
    }
    frame.Read(*renderer);
  }

  const int32_t defaultLevel = QualitySettings::GetQualityLevel();
  TemporaryStore store;
  LogLines quiet;
  std::unique_ptr<Window> window;
  std::unique_ptr<Engine> engine;
  GlRenderer* renderer = nullptr;
  RenderedFrame frame;
};

TEST_F(GarageRenderTest, TheCarWearsItsStoredColourAndTheLevelListOpensOverIt) {
  keys::firstgdpr.Set(4);  // consent given: nothing covers the garage
  keys::carisBought.Set(1, 1);
  keys::numbercoloronstart.Set(1);  // blue
  ASSERT_TRUE(engine->LoadSceneNow("Garage"));
  Frames(60);  // the fade clears
  ASSERT_EQ(frame.width, 1280);
  const SceneObject* car = engine->Find("Car");
  const Rgb body = frame.At(car->transform().TransformPoint({0.0f, 0.75f, 0.0f}));
  EXPECT_GT(body.b, body.r + 80) << body.r << " " << body.g << " " << body.b;
  EXPECT_GT(body.b, body.g + 40);

  engine->Find("Menu/Sidebar/LevelsButton")->GetComponent<Button>()->onClick.Invoke();
  Frames(2);
  // The first tile, open, in the tiles' blue; the last of the first row still locked and dark.
  const RectTransform* first =
      engine->Find("Menu/Levels/Card/LevelList/Scroll/Grid/Level0")->GetComponent<RectTransform>();
  const RectTransform* locked =
      engine->Find("Menu/Levels/Card/LevelList/Scroll/Grid/Level5")->GetComponent<RectTransform>();
  auto centre = [&](const RectTransform* tile) {
    return frame.AtScreen(tile->placed().At({0.1f, 0.5f}));  // beside the stars and the lock
  };
  const Rgb open = centre(first);
  EXPECT_GT(open.b, 140) << open.r << " " << open.g << " " << open.b;
  EXPECT_GT(open.b, open.r + 60);
  const Rgb dark = centre(locked);
  EXPECT_LT(dark.b, 90) << dark.r << " " << dark.g << " " << dark.b;
}

}  // namespace
