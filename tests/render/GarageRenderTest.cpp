#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/app/Window.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "state/SavedKeys.h"
#include "support/Journal.h"
#include "support/StoreFixture.h"

namespace {

struct Rgb {
  int r, g, b;
};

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
    renderer->ReadPixels(width, height, pixels);
  }
  Rgb Pixel(int x, int yFromTop) const {
    const uint8_t* p = &pixels[(static_cast<size_t>(yFromTop) * width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  Rgb At(glm::vec3 world) const {
    const glm::vec3 s = Camera::main()->WorldToScreenPoint(world);
    return Pixel(static_cast<int>(s.x), height - 1 - static_cast<int>(s.y));
  }

  const int32_t defaultLevel = QualitySettings::GetQualityLevel();
  TemporaryStore store;
  LogLines quiet;
  std::unique_ptr<Window> window;
  std::unique_ptr<Engine> engine;
  GlRenderer* renderer = nullptr;
  int32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;
};

TEST_F(GarageRenderTest, TheCarWearsItsStoredColourAndTheLevelListOpensOverIt) {
  keys::firstgdpr.Set(4);  // consent given: nothing covers the garage
  keys::carisBought.Set(1, 1);
  keys::numbercoloronstart.Set(1);  // blue
  ASSERT_TRUE(engine->LoadSceneNow("Garage"));
  Frames(60);  // the fade clears
  ASSERT_EQ(width, 1280);
  const SceneObject* car = engine->Find("Car");
  const Rgb body = At(car->transform().TransformPoint({0.0f, 0.75f, 0.0f}));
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
    const glm::vec2 c = tile->placed().At({0.1f, 0.5f});  // beside the stars and the lock ring
    return Pixel(static_cast<int>(c.x), height - 1 - static_cast<int>(c.y));
  };
  const Rgb open = centre(first);
  EXPECT_GT(open.b, 140) << open.r << " " << open.g << " " << open.b;
  EXPECT_GT(open.b, open.r + 60);
  const Rgb dark = centre(locked);
  EXPECT_LT(dark.b, 90) << dark.r << " " << dark.g << " " << dark.b;
}

}  // namespace
