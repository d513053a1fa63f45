#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "support/CallProbe.h"
#include "ui/UiScene.h"

// Counts the allocations of this test program while a test asks for it, so that a test can show
// that a steady frame's layout allocates nothing.
namespace {
thread_local bool countingAllocations = false;
thread_local size_t allocations = 0;
}  // namespace

// Kept out of line: inlined into callers, the pairing of new with free draws a false warning.
[[gnu::noinline]] void* operator new(size_t size) {
  if (countingAllocations) ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept {
  std::free(p);
}

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// A list 400 × 300 units in the middle of the canvas (x 440 … 840, y 210 … 510) showing twelve
// tiles 100 high in one column (1200 units of content), with a scroll bar at its right and a
// button below it, outside the list.
std::string LevelList() {
  std::string tiles;
  for (int i = 0; i < 12; ++i) {
    if (i > 0) tiles += ",";
    tiles += R"({"name": "Tile)" + std::to_string(i) + R"(", "components": [
      {"type": "RectTransform"}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Probe", "component": "CallProbe",
                                      "op": "Clicked", "arg": )" +
             std::to_string(i) + "}]}]}";
  }
  return R"({"objects": [
  {"name": "Probe", "components": [{"type": "CallProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "List", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 300]},
      {"type": "ScrollRect", "content": "Canvas/List/Viewport/Content",
       "viewport": "Canvas/List/Viewport", "horizontal": false, "vertical": true,
       "scrollSensitivity": 40, "inertia": false, "decelerationRate": 0.135,
       "verticalScrollbar": "Canvas/Bar"}],
     "children": [
      {"name": "Viewport", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": [1, 1, 1, 0.2]}],
       "children": [
        {"name": "Content", "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
           "sizeDelta": [0, 0]},
          {"type": "GridLayoutGroup", "cellSize": [400, 100], "constraintCount": 1}],
         "children": [)" +
         tiles + R"(]}]}]},
    {"name": "Bar", "components": [
      {"type": "RectTransform", "anchoredPosition": [230, 0], "sizeDelta": [20, 300]},
      {"type": "Image"},
      {"type": "Scrollbar", "handleRect": "Canvas/Bar/Handle"}],
     "children": [{"name": "Handle", "components": [
       {"type": "RectTransform", "sizeDelta": [0, 0]}, {"type": "Image"}]}]},
    {"name": "Below", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [400, 80]},
      {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Probe", "component": "CallProbe",
                                      "op": "Clicked", "arg": 99}]}]}
  ]}]})";
}

// The content's range: 1200 units of tiles in a view 300 high.
constexpr float kRange = 900.0f;

class ScrollRectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CallProbe::calls().clear();
    ASSERT_TRUE(scene.loaded);
    scene.Frame();
  }
  std::vector<std::string>& calls() { return CallProbe::calls(); }
  ScrollRect& list() { return scene.Get<ScrollRect>("Canvas/List"); }
  float scrolled() {
    return scene.Get<RectTransform>("Canvas/List/Viewport/Content").anchoredPosition.y;
  }
  // One finger down, through the points, and up at the last.
  void Drag(int64_t finger, std::initializer_list<glm::vec2> path) {
    scene.input.FingerDown(finger, *path.begin());
    scene.Frame();
    for (const glm::vec2& at : path) {
      scene.input.FingerMoved(finger, at);
      scene.Frame();
    }
    scene.input.FingerUp(finger, *(path.end() - 1));
    scene.Frame();
  }
  void Tap(glm::vec2 at) { Drag(1, {at}); }
  int32_t FingerIdAt(glm::vec2 at) {
    for (const Touch& touch : scene.input.touches()) {
      if (touch.position == at) return touch.fingerId;
    }
    return -1;
  }

  UiScene scene{LevelList()};
};

TEST_F(ScrollRectTest, TheLayoutFitsTheContentToItsTiles) {
  EXPECT_FLOAT_EQ(scene.Get<RectTransform>("Canvas/List/Viewport/Content").placed().size().y,
                  1200.0f);
  EXPECT_FLOAT_EQ(list().verticalNormalizedPosition(), 1.0f);
  EXPECT_FLOAT_EQ(scrolled(), 0.0f);
}

TEST_F(ScrollRectTest, ADragFromAButtonScrollsWithoutAClickAndStopsAtBothEnds) {
  // Down on tile 0; the first 20 units pass the 10-unit threshold, then 200 units scroll.
  Drag(1, {{640, 460}, {640, 480}, {640, 680}});
  EXPECT_FLOAT_EQ(scrolled(), 200.0f);
  EXPECT_NEAR(list().verticalNormalizedPosition(), 1.0f - 200.0f / kRange, 1e-5f);
  EXPECT_FALSE(scene.Get<Button>("Canvas/List/Viewport/Content/Tile0").pressed());
  // Far up: the last tile's bottom rests at the view's bottom.
  Drag(1, {{640, 300}, {640, 330}, {640, 2000}});
  EXPECT_FLOAT_EQ(scrolled(), kRange);
  EXPECT_FLOAT_EQ(list().verticalNormalizedPosition(), 0.0f);
  // Far down: back at the top, and a turn mid-drag follows at once.
  Drag(1, {{640, 300}, {640, 250}, {640, -5000}, {640, -4900}});
  EXPECT_FLOAT_EQ(scrolled(), 100.0f);
  EXPECT_TRUE(calls().empty());
}

TEST_F(ScrollRectTest, ATapOrAShortWobbleStillClicks) {
  Tap({640, 360});                                // tile 1
  Drag(1, {{640, 260}, {645, 266}, {640, 262}});  // tile 2, under the threshold
  EXPECT_THAT(calls(), ElementsAre("Clicked 1", "Clicked 2"));
  EXPECT_FLOAT_EQ(scrolled(), 0.0f);
}

TEST_F(ScrollRectTest, ASliderInsideTheViewKeepsItsDrag) {
  SceneObject& volume = scene.engine.Find("Canvas/List/Viewport/Content/Tile0")
                            ->AddChild(std::make_unique<SceneObject>("Volume"));
  volume.AddComponent<RectTransform>().sizeDelta = {300, 40};  // x 490 … 790, y 440 … 480
  volume.AddComponent<Image>();
  auto& slider = volume.AddComponent<Slider>();
  Drag(1, {{520, 460}, {600, 560}, {800, 700}});
  EXPECT_FLOAT_EQ(slider.value(), 1.0f);
  EXPECT_FLOAT_EQ(scrolled(), 0.0f);
}

TEST_F(ScrollRectTest, TheWheelScrollsTheViewUnderTheMouse) {
  scene.input.MouseMoved({640, 400});
  scene.input.MouseWheel(-3);  // toward the player: further down the list
  scene.Frame();
  EXPECT_FLOAT_EQ(scrolled(), 120.0f);
  scene.input.MouseWheel(-100);
  scene.Frame();
  EXPECT_FLOAT_EQ(scrolled(), kRange);
  scene.input.MouseWheel(2);
  scene.Frame();
  EXPECT_FLOAT_EQ(scrolled(), kRange - 80.0f);
  scene.input.MouseWheel(100);
  scene.Frame();
  EXPECT_FLOAT_EQ(scrolled(), 0.0f);
  scene.input.MouseMoved({100, 400});  // beside the list
  scene.input.MouseWheel(-3);
  scene.Frame();
  EXPECT_FLOAT_EQ(scrolled(), 0.0f);
}

TEST_F(ScrollRectTest, ATileOutsideTheViewIsNeitherHitNorDrawnThere) {
  // Tile 3 lies at y 110 … 210, just below the view: the pointer falls through to nothing.
  Tap({640, 160});
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(scene.ui.TargetAt({640, 160}), nullptr);
  list().setVerticalNormalizedPosition(1.0f - 300.0f / kRange);  // tile 3 at the top
  scene.Frame();
  Tap({640, 460});
  Tap({640, 60});  // the button below the list is outside the view and takes the pointer
  EXPECT_THAT(calls(), ElementsAre("Clicked 3", "Clicked 99"));

  const DrawList& drawn = scene.ui.BuildDrawList({1280, 720});
  size_t clipped = 0, whole = 0;
  for (const DrawList::Command& command : drawn.commands) {
    if (!command.clip) {
      ++whole;
      continue;
    }
    ++clipped;
    EXPECT_EQ(*command.clip, (ClipRect{440, 210, 400, 300}));
  }
  EXPECT_GE(clipped, 1u);
  EXPECT_GE(whole, 1u);  // the scroll bar and the button below
}

TEST_F(ScrollRectTest, NestedViewsClipToTheirOverlap) {
  // A second view inside the first: its content's clip is the overlap of both viewports.
  SceneObject& inner = scene.engine.Find("Canvas/List/Viewport/Content/Tile1")
                           ->AddChild(std::make_unique<SceneObject>("Inner"));
  auto& innerRect = inner.AddComponent<RectTransform>();
  innerRect.anchoredPosition = {150, 0};
  innerRect.sizeDelta = {200, 500};
  inner.AddComponent<ScrollRect>();  // its own rectangle is its view
  inner.AddChild(std::make_unique<SceneObject>("Picture")).AddComponent<Image>();
  const DrawList& drawn = scene.ui.BuildDrawList({1280, 720});
  // Tile 1's centre is at (640, 360): the inner view spans x 690 … 890, y 110 … 610.
  std::vector<std::optional<ClipRect>> clips;
  for (const DrawList::Command& command : drawn.commands) clips.push_back(command.clip);
  EXPECT_THAT(clips, Contains(ClipRect{690, 210, 150, 300}));
}

TEST_F(ScrollRectTest, TheScrollBarFollowsTheViewAndMovesIt) {
  Scrollbar& bar = scene.Get<Scrollbar>("Canvas/Bar");
  EXPECT_FLOAT_EQ(bar.size, 300.0f / 1200.0f);
  EXPECT_FLOAT_EQ(bar.value(), 1.0f);
  scene.input.MouseMoved({640, 400});
  scene.input.MouseWheel(-9);
  scene.Frame();
  EXPECT_NEAR(bar.value(), 1.0f - 360.0f / kRange, 1e-5f);
  // The player drags the bar's handle to the bottom.
  Drag(1, {{870, 300}, {870, 100}});
  EXPECT_FLOAT_EQ(bar.value(), 0.0f);
  EXPECT_FLOAT_EQ(scrolled(), kRange);
}

TEST_F(ScrollRectTest, ReleasedWithSpeedTheContentGlidesSlowsAndStops) {
  list().inertia = true;
  scene.input.FingerDown(1, {640, 300});
  scene.Frame();
  for (float y : {320.0f, 340.0f, 360.0f, 380.0f}) {  // 20 units a frame upward
    scene.input.FingerMoved(1, {640, y});
    scene.Frame();
  }
  scene.input.FingerUp(1, {640, 380});
  scene.Frame();
  const float released = scrolled();
  EXPECT_GT(list().velocity().y, 0.0f);
  scene.Frame();
  const float glided = scrolled() - released;
  EXPECT_GT(glided, 0.0f);
  scene.Frame();
  EXPECT_LT(scrolled() - released - glided, glided);  // slower
  for (int i = 0; i < 600; ++i) scene.Frame();
  EXPECT_EQ(list().velocity(), glm::vec2(0.0f));
  EXPECT_LE(scrolled(), kRange);
  // A touch stops the glide.
  Drag(1, {{640, 300}, {640, 400}});
  scene.input.FingerDown(1, {640, 300});
  scene.Frame();
  EXPECT_EQ(list().velocity(), glm::vec2(0.0f));
}

TEST_F(ScrollRectTest, OneFingerScrollsWhileAnotherHoldsAButton) {
  Button& below = scene.Get<Button>("Canvas/Below");
  scene.input.FingerDown(7, {640, 60});  // holds the button below the list
  scene.Frame();
  Drag(1, {{640, 300}, {640, 330}, {640, 430}});
  EXPECT_FLOAT_EQ(scrolled(), 100.0f);
  EXPECT_TRUE(below.pressed());
  // A second finger on the list while the first drags does not take the view over.
  scene.input.FingerDown(1, {640, 300});
  scene.Frame();
  scene.input.FingerMoved(1, {640, 330});
  scene.Frame();
  scene.input.FingerDown(2, {700, 300});
  scene.Frame();
  scene.input.FingerMoved(2, {700, 500});
  scene.input.FingerMoved(1, {640, 380});
  scene.Frame();
  EXPECT_FLOAT_EQ(scrolled(), 150.0f);
  scene.input.FingerUp(1, {640, 380});
  scene.input.FingerUp(2, {700, 500});
  scene.input.FingerUp(7, {640, 60});
  scene.Frame();
  EXPECT_THAT(calls(), ElementsAre("Clicked 99"));
}

TEST_F(ScrollRectTest, CapturedHoldsForPointersOnTheUiThroughTheirLift) {
  scene.input.FingerDown(1, {640, 460});  // a tile
  scene.input.FingerDown(2, {100, 650});  // nothing of the UI there
  scene.Frame();
  const int32_t onTile = FingerIdAt({640, 460}), onGround = FingerIdAt({100, 650});
  ASSERT_GE(onTile, 0);
  ASSERT_GE(onGround, 0);
  EXPECT_TRUE(scene.ui.Captured(onTile));
  EXPECT_FALSE(scene.ui.Captured(onGround));
  scene.input.FingerMoved(1, {640, 600});  // now a scroll
  scene.Frame();
  EXPECT_TRUE(scene.ui.Captured(onTile));
  scene.input.FingerUp(1, {640, 600});
  scene.Frame();
  EXPECT_TRUE(scene.ui.Captured(onTile));  // the frame of the lift
  scene.Frame();
  EXPECT_FALSE(scene.ui.Captured(onTile));
  EXPECT_FALSE(scene.ui.Captured(-1));
  EXPECT_FALSE(scene.ui.Captured(Input::kMaxPointers));
}

TEST_F(ScrollRectTest, ASteadyLayoutAndDrawListAllocateNothing) {
  scene.input.MouseMoved({640, 400});
  scene.input.MouseWheel(-5);
  scene.Frame();
  scene.ui.BuildDrawList({1280, 720});
  allocations = 0;
  countingAllocations = true;
  for (int i = 0; i < 10; ++i) {
    scene.Layout();
    scene.ui.BuildDrawList({1280, 720});
  }
  countingAllocations = false;
  EXPECT_EQ(allocations, 0u);
}

}  // namespace
