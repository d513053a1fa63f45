#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/app/FrameComposer.h"
#include "platform/app/Window.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiSystem.h"

namespace {

// The lot of the render test scene in a real window, drawn at the quality levels.
class QualityLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: the test command starts Xvfb";
    window = Window::Open({"Parking quality test", 1280, 720, false});
    ASSERT_TRUE(window) << "no GL 3.3 window on this display";
    engine = std::make_unique<Engine>(PARKING_ASSETS_DIR);
    engine->AddSubsystem(std::make_unique<UiSystem>(*engine));
    renderer = &AddRenderer(*engine);
    ASSERT_TRUE(engine->LoadSceneNow("RenderTest"));
  }
  void TearDown() override {
    QualitySettings::SetQualityLevel(defaultLevel, true);
    engine.reset();
    window.reset();
  }

  GlRenderer::FrameSettings Draw() {
    engine->Tick(1.0 / 60.0);
    window->Present();
    return renderer->lastFrameSettings();
  }

  // A pixel of the latest frame, counted from the top-left corner.
  std::array<int, 3> Pixel(int x, int yFromTop) {
    int32_t width = 0, height = 0;
    renderer->ReadPixels(width, height, pixels);
    const uint8_t* p = &pixels[(static_cast<size_t>(yFromTop) * width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // Screen points count y upwards from the bottom while Pixel counts rows from the top, hence the
  // flip: in a 720-high window y = 0 becomes row 719. The point has to be in view, since nothing
  // clamps it.
  std::array<int, 3> At(glm::vec3 world) {
    const glm::vec3 s = Camera::main()->WorldToScreenPoint(world);
    return Pixel(static_cast<int>(s.x), Screen::height() - 1 - static_cast<int>(s.y));
  }

  // Read while the fixture is constructed, before a test body can change the level.
  const int32_t defaultLevel = QualitySettings::GetQualityLevel();
  std::unique_ptr<Window> window;
  std::unique_ptr<Engine> engine;
  GlRenderer* renderer = nullptr;
  std::vector<uint8_t> pixels;
};

struct Expected {
  int32_t level, shadowMapSize, shadowTaps;
  bool multisampled;
  int32_t width, height;
};

// On a CPU rasteriser (the test display's) no level multisamples and the shadow map keeps to
// 1024 texels: both would cost every frame CPU time that no player's machine spares.
Expected OnThisRenderer(Expected e, bool software) {
  if (!software) return e;
  e.multisampled = false;
  e.shadowMapSize = std::min(e.shadowMapSize, 1024);
  return e;
}

TEST_F(QualityLevelTest, EachLevelDrawsWithItsShadowsSamplesAndSize) {
  const Expected table[] = {
      {0, 0, 0, false, 640, 360},     {1, 0, 0, false, 960, 540},     {2, 1024, 1, false, 960, 540},
      {3, 2048, 1, false, 1280, 720}, {4, 2048, 4, true, 1280, 720},  {5, 4096, 9, true, 1280, 720},
      {-3, 0, 0, false, 640, 360},    {42, 4096, 9, true, 1280, 720},
  };
  for (const Expected& level : table) {
    const Expected e = OnThisRenderer(level, renderer->softwareRasteriser());
    SCOPED_TRACE(e.level);
    QualitySettings::SetQualityLevel(e.level, true);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), e.level);
    const GlRenderer::FrameSettings frame = Draw();
    EXPECT_EQ(frame.shadowMapSize, e.shadowMapSize);
    EXPECT_EQ(frame.shadowTaps, e.shadowTaps);
    EXPECT_EQ(frame.shadowDistance > 0.0f, e.shadowMapSize > 0);
    EXPECT_EQ(frame.samples > 0, e.multisampled) << frame.samples;
    EXPECT_EQ(frame.sceneWidth, e.width);
    EXPECT_EQ(frame.sceneHeight, e.height);
    EXPECT_GT(frame.hazeEnd, frame.hazeStart);
  }
}

TEST_F(QualityLevelTest, CostlyChangesWaitForASceneSwitchUnlessAskedForAtOnce) {
  QualitySettings::SetQualityLevel(0, true);
  EXPECT_EQ(Draw().sceneWidth, 640);

  const bool software = renderer->softwareRasteriser();
  QualitySettings::SetQualityLevel(5, false);
  GlRenderer::FrameSettings frame = Draw();
  EXPECT_EQ(frame.shadowMapSize, software ? 1024 : 4096);  // cheap: at once
  EXPECT_EQ(frame.sceneWidth, 640);
  EXPECT_EQ(frame.samples, 0);
  ASSERT_TRUE(engine->LoadSceneNow("Sandbox"));
  frame = Draw();
  EXPECT_EQ(frame.sceneWidth, 1280);
  EXPECT_EQ(frame.samples > 0, !software);

  QualitySettings::SetQualityLevel(1, true);
  frame = Draw();
  EXPECT_EQ(frame.sceneWidth, 960);
  EXPECT_EQ(frame.samples, 0);
}

TEST_F(QualityLevelTest, TheLotAndTheHudShowAtTheLowestAndTheHighestLevel) {
  for (const int32_t level : {0, 5}) {
    SCOPED_TRACE(level);
    QualitySettings::SetQualityLevel(level, true);
    Draw();
    const auto ground = At({6, 0, 3});
    EXPECT_GT(ground[0], 60);  // lit grey asphalt, not black
    EXPECT_LT(std::abs(ground[0] - ground[2]), 30);
    const auto car = At({0, 0.97f, -1.7f});
    EXPECT_GT(car[0], car[1] + 80);  // the red car
    const auto sky = Pixel(640, 10);
    EXPECT_GT(sky[2], sky[0]);
    const auto gauge = Pixel(1100, 36);  // the fuel gauge's green, at the window's own pixels
    EXPECT_GT(gauge[1], 180);
    EXPECT_LT(gauge[0], 120);
  }
}

// Dynamic resolution, off unless the run turns it on, scales the 3D scene down behind slow frames
// (never below half the window's points) and leaves the UI at the window's own pixels.
TEST_F(QualityLevelTest, DynamicResolutionScalesTheSceneAndNeverTheUi) {
  QualitySettings::SetQualityLevel(3, true);
  FrameComposer& composer = *engine->FindSubsystem<FrameComposer>();
  for (int i = 0; i < 10; ++i) composer.FrameTook(1.0);
  EXPECT_EQ(Draw().renderScale, 1.0f) << "off by default";
  composer.SetDynamicResolution(true);
  for (int i = 0; i < 60; ++i) {
    composer.FrameTook(4.0 / 60.0);
    Draw();
  }
  const GlRenderer::FrameSettings slow = renderer->lastFrameSettings();
  EXPECT_EQ(slow.renderScale, 0.5f);
  EXPECT_EQ(slow.sceneWidth, 640);
  EXPECT_EQ(slow.sceneHeight, 360);
  const auto gauge = Pixel(1100, 36);  // the fuel gauge, as sharp as ever
  EXPECT_GT(gauge[1], 180);
  EXPECT_LT(gauge[0], 120);
  const auto car = At({0, 0.97f, -1.7f});
  EXPECT_GT(car[0], car[1] + 80);  // the scene stretched over the whole window
  for (int i = 0; i < 200; ++i) {
    composer.FrameTook(0.2 / 60.0);
    Draw();
  }
  EXPECT_EQ(renderer->lastFrameSettings().renderScale, 1.0f) << "back up once frames are quick";
  composer.SetDynamicResolution(false);
  EXPECT_EQ(Draw().sceneWidth, 1280);
}

}  // namespace
