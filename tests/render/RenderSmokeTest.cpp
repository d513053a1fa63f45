#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>

#include "platform/app/FrameComposer.h"
#include "platform/app/Window.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiSystem.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

struct Rgb {
  int r, g, b;
};

// A real window and renderer on the display (Xvfb in the test command), drawing a shipped scene.
class RenderSmokeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: the test command starts Xvfb";
    window = Window::Open({"Parking render test", 1280, 720, false});
    ASSERT_TRUE(window) << "no GL 3.3 window on this display";
    engine = std::make_unique<Engine>(PARKING_ASSETS_DIR);
    engine->AddSubsystem(std::make_unique<UiSystem>(*engine));
    renderer = &AddRenderer(*engine);
  }
  void TearDown() override {
    engine.reset();
    window.reset();
  }

  void Draw(int frames = 2) {
    for (int i = 0; i < frames; ++i) {
      engine->Tick(1.0 / 60.0);
      renderer->ReadPixels(width, height, pixels);
      window->Present();
    }
  }

  // The colour where a world point lands on the screen, averaged over a few pixels.
  Rgb At(glm::vec3 world) const {
    const glm::vec3 s = Camera::main()->WorldToScreenPoint(world);
    const int x = static_cast<int>(s.x), y = height - 1 - static_cast<int>(s.y);
    Rgb sum{0, 0, 0};
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        const uint8_t* p = &pixels[(static_cast<size_t>(y + dy) * width + (x + dx)) * 4];
        sum.r += p[0];
        sum.g += p[1];
        sum.b += p[2];
      }
    }
    return {sum.r / 25, sum.g / 25, sum.b / 25};
  }

  std::unique_ptr<Window> window;
  std::unique_ptr<Engine> engine;
  GlRenderer* renderer = nullptr;
  int32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;
};

bool Greyish(Rgb c) {
  return std::abs(c.r - c.g) < 20 && std::abs(c.g - c.b) < 25 && c.r > 60 && c.r < 200;
}

// Where to look in a scene: a patch of bare ground, the red car's boot lid, the bay's middle.
struct Lot {
  const char* scene;
  glm::vec3 ground, car, bay;
};

class LotTest : public RenderSmokeTest, public ::testing::WithParamInterface<Lot> {};

TEST_P(LotTest, ShowsGroundCarAndAWhiteBayThatTurnsGreen) {
  const Lot& lot = GetParam();
  ASSERT_TRUE(engine->LoadSceneNow(lot.scene));
  Material::Named("BayMarking")->SetColor("_Color", {1, 1, 1, 1});
  Draw();
  ASSERT_EQ(width, 1280);
  ASSERT_EQ(height, 720);
  const Rgb ground = At(lot.ground);
  EXPECT_TRUE(Greyish(ground)) << ground.r << " " << ground.g << " " << ground.b;
  const Rgb car = At(lot.car);
  EXPECT_GT(car.r, car.g + 80) << car.r << " " << car.g << " " << car.b;
  const Rgb bay = At(lot.bay);
  EXPECT_GT(bay.r, 200);
  EXPECT_GT(bay.g, 200);
  EXPECT_GT(bay.b, 200);

  Material::Named("BayMarking")->SetColor("_Color", {0, 1, 0, 1});
  Draw();
  const Rgb green = At(lot.bay);
  EXPECT_GT(green.g, 150) << green.r << " " << green.g << " " << green.b;
  EXPECT_LT(green.r, 80);
  EXPECT_LT(green.b, 80);
  const Rgb groundAfter = At(lot.ground);
  EXPECT_EQ(groundAfter.g, ground.g);  // only the bay changed
  Material::Named("BayMarking")->SetColor("_Color", {1, 1, 1, 1});
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, LotTest,
    ::testing::Values(Lot{"RenderTest", {6, 0, 3}, {0, 0.97f, -1.7f}, {0, 0, 11.5f}},
                      Lot{"Sandbox", {6, 0, 3}, {0, 0.97f, -6.7f}, {0, 0, 11}}),
    [](const auto& info) { return std::string(info.param.scene); });

TEST_F(RenderSmokeTest, TheHudIsDrawnOverTheScene) {
  ASSERT_TRUE(engine->LoadSceneNow("RenderTest"));
  Draw();
  // The fuel gauge's green fill, near the top-right corner.
  const uint8_t* p = &pixels[(static_cast<size_t>(36) * width + 1100) * 4];
  EXPECT_GT(p[1], 180);
  EXPECT_LT(p[0], 120);
}

// The command line: --screenshot saves the last of N frames as a PNG.
TEST(ScreenshotTest, TheGameSavesThePictureOfItsLastFrame) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: the test command starts Xvfb";
  TempDir scratch;
  const std::string shot = (scratch.path() / "shot.png").string();
  const std::string data = (scratch.path() / "data").string();
  // A sanitizer build's leak check at the end of a windowed run can trip over the GL driver's
  // threads; the windowed code is leak-checked in this process, so the child skips it.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  const ProcessResult run = RunProcess(
      PARKING_EXECUTABLE,
      {"--scene", "RenderTest", "--frames", "3", "--screenshot", shot, "--data-dir", data}, scratch,
      {"ASAN_OPTIONS=" + std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0"});
  ASSERT_NE(run.status, -1) << "the game did not exit normally";
  EXPECT_EQ(run.status, 0) << run.err;
  int w = 0, h = 0, channels = 0;
  stbi_uc* png = stbi_load(shot.c_str(), &w, &h, &channels, 4);
  ASSERT_TRUE(png) << "no picture at " << shot;
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  // The sky at the top.
  EXPECT_GT(png[(10 * w + 640) * 4 + 2], png[(10 * w + 640) * 4 + 0]);
  stbi_image_free(png);
}

}  // namespace
