/*
 * Builds a small canvas by hand, draws it in a real window and reads the pixels back to see that a
 * scroll view clips its content. Probe points just inside the view must be red and points just
 * outside must not.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/app/FrameComposer.h"
#include "platform/app/Window.h"
#include "platform/engine/Engine.h"
#include "platform/render/GlRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiSystem.h"

namespace {

// A scroll view 400 × 300 in the middle of the window (x 440 … 840, y 210 … 510 from the bottom)
// whose red content is 600 wide and 1200 high: only the part inside the view may reach the screen.
TEST(UiClipRenderTest, ContentOutsideTheViewIsNotDrawn) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: the test command starts Xvfb";
  std::unique_ptr<Window> window = Window::Open({"Parking UI clip test", 1280, 720, false});
  ASSERT_TRUE(window) << "no GL 3.3 window on this display";
  auto engine = std::make_unique<Engine>(PARKING_ASSETS_DIR);
  engine->AddSubsystem(std::make_unique<UiSystem>(*engine));
  GlRenderer& renderer = AddRenderer(*engine);

  SceneObject& canvas = engine->CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  SceneObject& list = canvas.AddChild(std::make_unique<SceneObject>("List"));
  list.AddComponent<RectTransform>().sizeDelta = {400, 300};
  auto& scroll = list.AddComponent<ScrollRect>();
  SceneObject& content = list.AddChild(std::make_unique<SceneObject>("Content"));
  auto& contentRect = content.AddComponent<RectTransform>();
  // Pinned by its top middle to the view's, the content would cover x 340 to 940 and y -690 to 510
  // if unclipped. Each point probed outside the view lies in that area, so only clipping can keep
  // it from being red.
  contentRect.anchorMin = contentRect.anchorMax = contentRect.pivot = {0.5f, 1.0f};
  contentRect.sizeDelta = {600, 1200};
  content.AddComponent<Image>().color = {1, 0, 0, 1};
  scroll.content = &contentRect;

  int32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;
  for (int frame = 0; frame < 2; ++frame) {
    engine->Tick(1.0 / 60.0);
    // Read before Present, since swapping buffers leaves the back buffer's content undefined. Each
    // pass overwrites the pixels, so the checks see the second frame.
    renderer.ReadPixels(width, height, pixels);
    window->Present();
  }
  ASSERT_EQ(width, 1280);
  ASSERT_EQ(height, 720);
  // Takes y from the bottom, as the layout does, while the rows are stored from the top: y 360
  // reads row 720 - 1 - 360 = 359.
  auto red = [&](int x, int y) {
    const uint8_t* p = &pixels[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
    return p[0] > 200 && p[1] < 60 && p[2] < 60;
  };
  EXPECT_TRUE(red(640, 360));
  EXPECT_TRUE(red(441, 211));
  EXPECT_TRUE(red(838, 508));
  EXPECT_FALSE(red(640, 208));  // below the view
  EXPECT_FALSE(red(640, 100));
  EXPECT_FALSE(red(438, 360));  // beside it
  EXPECT_FALSE(red(842, 360));
  // The engine goes first, so that its renderer is torn down while the window's GL context still
  // exists.
  engine.reset();
  window.reset();
}

}  // namespace
