/*
 * Loads a small JSON scene and compares where its rectangles, images and text end up with numbers
 * worked out by hand for a 1280 × 720 design. A change to Screen or to a component is followed by
 * a layout or a frame before a placement is read back through placed(). Images are also built
 * straight into a DrawList, so that their vertices can be checked without the canvas. Screen, the
 * font atlases and the count of worked-out placements are static and belong to no single scene,
 * which is why tests set them, drain them or take differences.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UiScene.h"

namespace {

// One child for each kind of placement: Coins hangs from the top-right corner, Panel stretches
// with the canvas less 40 units, Corner is nested in Panel, and Gauge and Banner leave their
// anchors out and land in the centre. Many expected numbers below come from these values, so a
// change here moves them too.
constexpr const char* kHud = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Coins", "components": [
      {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
       "anchoredPosition": [-20, -20], "sizeDelta": [200, 80]},
      {"type": "Image", "color": [1, 0.8, 0, 1]}]},
    {"name": "Panel", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40]}],
     "children": [
      {"name": "Corner", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "anchoredPosition": [10, 10], "sizeDelta": [50, 50]}]}]},
    {"name": "Gauge", "components": [
      {"type": "RectTransform", "sizeDelta": [100, 20]},
      {"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 1.75}]},
    {"name": "Banner", "components": [
      {"type": "RectTransform", "sizeDelta": [600, 200]},
      {"type": "Text", "text": "The fuel tank \n is empty", "fontSize": 27,
       "alignment": "MiddleCenter", "effect": "Outline"}]}
  ]}]})";

// Two opposite corners in screen pixels, y upward: min is the bottom left and max the top right.
struct Box {
  glm::vec2 min, max;
};

// Maps just two corners, so the result is the true box only for a rectangle that is not turned.
// The rotation test calls ToScreen itself for that reason.
Box ScreenBox(const UiRect& r) {
  return {r.ToScreen(r.min), r.ToScreen(r.max)};
}

void ExpectBox(const UiRect& r, glm::vec2 min, glm::vec2 max) {
  const Box b = ScreenBox(r);
  EXPECT_NEAR(b.min.x, min.x, 0.01f);
  EXPECT_NEAR(b.min.y, min.y, 0.01f);
  EXPECT_NEAR(b.max.x, max.x, 0.01f);
  EXPECT_NEAR(b.max.y, max.y, 0.01f);
}

TEST(LayoutTest, AnchorsHoldAtTheReferenceSizeAndTwiceIt) {
  UiScene scene(kHud);
  ASSERT_TRUE(scene.loaded);
  scene.Layout();
  // Right edge 1280 - 20 = 1260 and left edge 1260 - 200 = 1060; top 720 - 20 = 700 and bottom 700
  // - 80 = 620.
  ExpectBox(scene.Get<RectTransform>("Canvas/Coins").placed(), {1060, 620}, {1260, 700});
  ExpectBox(scene.Get<RectTransform>("Canvas/Panel").placed(), {20, 20}, {1260, 700});
  // Corner counts from Panel's bottom left, not the canvas's: 20 + 10 = 30, and 30 + 50 = 80.
  ExpectBox(scene.Get<RectTransform>("Canvas/Panel/Corner").placed(), {30, 30}, {80, 80});

  // Twice the size both ways gives a scale of 2, so each expected number is double the one above.
  Screen::SetDrawableSize(2560, 1440);
  scene.Layout();
  ExpectBox(scene.Get<RectTransform>("Canvas/Coins").placed(), {2120, 1240}, {2520, 1400});
  ExpectBox(scene.Get<RectTransform>("Canvas/Panel").placed(), {40, 40}, {2520, 1400});
  ExpectBox(scene.Get<RectTransform>("Canvas/Panel/Corner").placed(), {60, 60}, {160, 160});
}

TEST(LayoutTest, AWiderScreenBlendsWidthAndHeight) {
  UiScene scene(kHud);
  Screen::SetDrawableSize(1920, 720);
  scene.Layout();
  const float scale = scene.Get<Canvas>("Canvas").ScaleFor({1920, 720});
  // The width is 1.5 times the design and the height 1 times; the blend is their geometric mean,
  // √(1.5 × 1) ≈ 1.2247, not their average of 1.25.
  EXPECT_NEAR(scale, std::sqrt(1.5f), 1e-5f);
  // Still anchored to the top-right corner, 20 units in.
  ExpectBox(scene.Get<RectTransform>("Canvas/Coins").placed(),
            {1920 - 220 * scale, 720 - 100 * scale}, {1920 - 20 * scale, 720 - 20 * scale});
}

// A phone's screen in CSS pixels at its density: the layout in CSS pixels does not depend on the
// density, and a small screen scales the design no further down than the canvas's least scale.
TEST(LayoutTest, APhoneLaysOutByItsCssSizeWhateverItsDensity) {
  struct Case {
    glm::vec2 css;
    float cssPerUnit;  // by the width and height blended, or the least scale
  };
  // For 915 × 412 the ratios are 0.715 and 0.572, whose blend of 0.64 lies under the least scale
  // of 2/3. 640 × 360 would blend to 0.5 and is held at 2/3 as well.
  const Case cases[] = {
      {{915, 412}, 2.0f / 3.0f},  // the blend would be 0.64
      {{640, 360}, 2.0f / 3.0f},
      {{1280, 720}, 1.0f},
      {{1920, 720}, std::sqrt(1.5f)},
  };
  for (const Case& c : cases) {
    for (const float ratio : {1.0f, 2.6f}) {
      SCOPED_TRACE(std::to_string(c.css.x) + "x" + std::to_string(c.css.y) + " at " +
                   std::to_string(ratio));
      UiScene scene(kHud);
      // A drawable has whole pixels: 412 × 2.6 = 1071.2 becomes 1071. The tolerances below leave
      // room for this rounding.
      const glm::vec2 pixels = glm::round(c.css * ratio);
      Screen::SetDrawableSize(static_cast<int32_t>(pixels.x), static_cast<int32_t>(pixels.y));
      Screen::SetPixelsPerPoint(ratio);
      scene.Layout();
      // ScaleFor answers in pixels per unit, so the density has to be divided out again: at 2.6
      // the least scale is about 1.733 pixels, which is 2/3 of a CSS pixel per unit.
      const float scale = scene.Get<Canvas>("Canvas").ScaleFor(pixels);
      EXPECT_NEAR(scale / ratio, c.cssPerUnit, 2e-3f);
      // The coins, 200 × 80 units, 20 in from the top-right corner, in CSS pixels.
      const float unit = scale / ratio;
      const Box coins = ScreenBox(scene.Get<RectTransform>("Canvas/Coins").placed());
      EXPECT_NEAR(coins.max.x / ratio, pixels.x / ratio - 20 * unit, 0.5f);
      EXPECT_NEAR((coins.max.x - coins.min.x) / ratio, 200 * unit, 0.01f);
      EXPECT_NEAR((coins.max.y - coins.min.y) / ratio, 80 * unit, 0.01f);
    }
  }
}

// Glyphs are baked at whole pixels: on a phone of any density a caption at the least scale still
// draws at 12 CSS pixels or more, and a whole size stays that size.
TEST(LayoutTest, ACaptionAtTheLeastScaleKeepsTwelveCssPixelsAtAnyDensity) {
  Text caption;
  caption.fontSize = type_scale::kCaption;
  const float least = Canvas().minimumScale;
  for (const float ratio : {1.0f, 1.5f, 2.0f, 2.25f, 2.6f, 2.625f, 2.75f, 3.0f, 3.5f}) {
    SCOPED_TRACE(ratio);
    // Rounding to the nearest pixel would not be enough: at 2.6, 12 CSS pixels are 31.2 pixels,
    // and 31 / 2.6 is only 11.92, so the size must reach 32.
    EXPECT_GE(static_cast<float>(caption.PixelSize(least * ratio)) / ratio, 12.0f);
  }
  EXPECT_EQ(caption.PixelSize(1.0f), type_scale::kCaption);
  // A scale a hair above 1, as float arithmetic leaves it, must not push the size up to the next
  // whole pixel.
  EXPECT_EQ(caption.PixelSize(1.0f + 1e-6f), type_scale::kCaption);
}

// Notches and rounded corners (CSS pixels) take their edges off the canvas: what is anchored to
// an edge keeps its distance from the safe area's edge instead; insets that leave no screen are
// not followed.
TEST(LayoutTest, TheSafeAreaKeepsTheEdgesClear) {
  UiScene scene(kHud);
  const float ratio = 2.0f;
  Screen::SetDrawableSize(1830, 824);  // 915 × 412 CSS pixels
  Screen::SetPixelsPerPoint(ratio);
  // The order is left, right, top, bottom, as the four edges checked below show.
  Screen::SetSafeArea({40.0f, 30.0f, 10.0f, 20.0f});
  scene.Layout();
  const float pixelsPerUnit = ratio * 2.0f / 3.0f;
  const Box panel = ScreenBox(scene.Get<RectTransform>("Canvas/Panel").placed());
  // The inset is in CSS pixels and the margin in units, so each has its own factor: 40 × 2 + 20 ×
  // 4/3 ≈ 106.67 pixels.
  EXPECT_NEAR(panel.min.x, 40 * ratio + 20 * pixelsPerUnit, 0.01f);
  EXPECT_NEAR(panel.min.y, 20 * ratio + 20 * pixelsPerUnit, 0.01f);
  EXPECT_NEAR(panel.max.x, 1830 - 30 * ratio - 20 * pixelsPerUnit, 0.01f);
  EXPECT_NEAR(panel.max.y, 824 - 10 * ratio - 20 * pixelsPerUnit, 0.01f);
  const Box coins = ScreenBox(scene.Get<RectTransform>("Canvas/Coins").placed());
  EXPECT_NEAR(coins.max.x, 1830 - 30 * ratio - 20 * pixelsPerUnit, 0.01f);

  // Left and right together take 1200 of the 915 CSS pixels, so the panel goes back to the margins
  // of the whole screen, 26.67 pixels from each side.
  Screen::SetSafeArea({600.0f, 600.0f, 0.0f, 0.0f});
  scene.Layout();
  const Box whole = ScreenBox(scene.Get<RectTransform>("Canvas/Panel").placed());
  EXPECT_NEAR(whole.min.x, 20 * pixelsPerUnit, 0.01f);
  EXPECT_NEAR(whole.max.x, 1830 - 20 * pixelsPerUnit, 0.01f);
}

TEST(LayoutTest, RotationAndScaleTurnAboutThePivot) {
  UiScene scene(kHud);
  SceneObject& corner = *scene.engine.Find("Canvas/Panel/Corner");
  corner.transform().setLocalEulerAngles({0, 0, 90});
  corner.transform().setLocalScale({2, 2, 1});
  scene.Layout();
  const UiRect& r = scene.Get<RectTransform>("Canvas/Panel/Corner").placed();
  // The pivot is Corner's bottom left at (30, 30). Doubled, the far corner lies (100, 100) from
  // it, and a quarter turn counterclockwise makes that (-100, 100), so it ends at (-70, 130).
  const glm::vec2 farCorner = r.ToScreen(r.max);
  EXPECT_NEAR(farCorner.x, 30 - 100, 0.01f);
  EXPECT_NEAR(farCorner.y, 30 + 100, 0.01f);
}

TEST(ImageTest, AFillBeyondOneDrawsFull) {
  UiScene scene(kHud);
  Image& gauge = scene.Get<Image>("Canvas/Gauge");
  scene.Layout();
  DrawList list;
  gauge.Build(list, scene.Get<RectTransform>("Canvas/Gauge").placed(), 1.0f);
  // Four vertices mean a single quad. The gauge is 100 wide about x = 640; unclamped, the scene's
  // 1.75 would carry its right edge to 590 + 175 = 765.
  ASSERT_EQ(list.vertices.size(), 4u);
  EXPECT_FLOAT_EQ(list.vertices[0].position.x, 590);
  EXPECT_FLOAT_EQ(list.vertices[1].position.x, 690);  // the whole gauge
  EXPECT_FLOAT_EQ(list.vertices[1].uv.x, 1.0f);
  gauge.setFillAmount(1.75f);
  EXPECT_FLOAT_EQ(gauge.fillAmount(), 1.0f);
  gauge.setFillAmount(-2.0f);
  EXPECT_FLOAT_EQ(gauge.fillAmount(), 0.0f);
  gauge.setFillAmount(0.25f);
  EXPECT_FLOAT_EQ(gauge.fillAmount(), 0.25f);
}

TEST(ImageTest, RadialFillCoversItsShareOfTheImage) {
  Image image;
  image.type = ImageType::Filled;
  image.fillMethod = FillMethod::Radial360;
  UiRect rect;
  rect.min = {-50, -50};
  rect.max = {50, 50};
  // Sums the areas of the triangles drawn for one fill amount. Each call needs a new list, or the
  // triangles of earlier amounts would be counted again.
  auto area = [&](float amount) {
    image.setFillAmount(amount);
    DrawList list;
    image.Build(list, rect, 1.0f);
    float total = 0;
    for (size_t i = 0; i < list.indices.size(); i += 3) {
      const glm::vec2 a = list.vertices[list.indices[i]].position;
      const glm::vec2 b = list.vertices[list.indices[i + 1]].position;
      const glm::vec2 c = list.vertices[list.indices[i + 2]].position;
      // Half the cross product of two edges; the absolute value makes the winding order
      // irrelevant.
      total += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return total;
  };
  // The square is 100 × 100, so a full fill covers 10000. Half and quarter turns about the centre
  // cut equal shares of a square, which keeps these expectations exact.
  EXPECT_NEAR(area(1.0f), 10000, 1);
  EXPECT_NEAR(area(0.5f), 5000, 1);
  EXPECT_NEAR(area(0.25f), 2500, 1);
  EXPECT_NEAR(area(0.0f), 0, 1e-3);
}

TEST(TextTest, LinesBreakAtEachNewline) {
  UiScene scene(kHud);
  const Text& banner = scene.Get<Text>("Canvas/Banner");
  const DrawList& list = scene.ui.BuildDrawList({1280, 720});
  ASSERT_EQ(banner.lines().size(), 2u);
  // A line is a range of the text that leaves the newline out but keeps the spaces on either side
  // of it.
  EXPECT_EQ(banner.text().substr(banner.lines()[0].begin,
                                 banner.lines()[0].end - banner.lines()[0].begin),
            "The fuel tank ");
  EXPECT_EQ(banner.text().substr(banner.lines()[1].begin), " is empty");
  EXPECT_GT(list.vertices.size(), 4u * 20u);
}

TEST(TextTest, LongLinesWrapBetweenWordsAndGlyphsLandOnWholePixels) {
  UiScene scene(kHud);
  Text& banner = scene.Get<Text>("Canvas/Banner");
  banner.effect = TextEffect::None;
  banner.setText("Please connect to the internet to watch a video and get free money");
  const DrawList& list = scene.ui.BuildDrawList({1280, 720});
  EXPECT_GE(banner.lines().size(), 2u);
  // At scale 1 the banner's 600 units are also 600 pixels.
  for (const Text::Line& line : banner.lines()) EXPECT_LE(line.width, 600.0f);
  for (const auto& v : list.vertices) {
    // This band lies within the banner's height of 260 to 460 and leaves out the coins. The gauge
    // falls inside it too, but its edges at 590 and 690 are whole.
    if (v.position.y > 300 && v.position.y < 460) {
      EXPECT_FLOAT_EQ(v.position.x, std::round(v.position.x));
    }
  }
}

TEST(TextTest, SizesTheGameUsesBakeAtTheirPixelSize) {
  for (int size : {16, 19, 27, 48}) {
    const FontAtlas* atlas = Font::Atlas(FontStyle::Normal, size);
    // An assertion, not an expectation, because the lines below dereference the atlas.
    ASSERT_TRUE(atlas) << "the build copies DejaVu Sans beside the programs";
    EXPECT_GE(atlas->lineHeight(), size);
    EXPECT_LE(atlas->lineHeight(), size * 1.3f);
    const auto& m = atlas->Find('M');
    EXPECT_GT(m.max.y - m.min.y, size * 0.5f);
  }
}

// Each window size gives the text other pixel sizes: the sizes no longer drawn are let go.
TEST(TextTest, PixelSizesLeftUnusedAreLetGo) {
  // Other tests may have left atlases behind, so enough builds pass without any use to empty the
  // cache first.
  for (uint64_t i = 0; i <= Font::kUnusedBuilds; ++i) Font::BeginDrawListBuild();
  ASSERT_EQ(Font::atlasCount(), 0u);
  for (int size = 30; size < 40; ++size) ASSERT_TRUE(Font::Atlas(FontStyle::Normal, size));
  for (uint64_t i = 0; i <= Font::kUnusedBuilds; ++i) {
    Font::BeginDrawListBuild();
    // Asking for an atlas counts as using it. Bold 30 and Normal 30 are separate entries, so the
    // final count of 1 shows that all ten normal sizes went.
    ASSERT_TRUE(Font::Atlas(FontStyle::Bold, 30));  // drawn every frame: kept
  }
  EXPECT_EQ(Font::atlasCount(), 1u);
}

// Each change, made after a settled layout, and what the next layout works out again.
struct Change {
  std::string name;
  std::function<void(UiScene&)> make;
  // How many rectangles are placed anew, children included.
  uint64_t placements;
};

TEST(LayoutTest, OnlyWhatChangedIsLaidOutAgain) {
  UiScene scene(kHud);
  ASSERT_TRUE(scene.loaded);
  const auto placementsOfALayout = [&] {
    // The counter is a running total over all scenes, so only the difference belongs to this
    // layout.
    const uint64_t before = RectTransform::placementsWorkedOut();
    scene.Layout();
    return RectTransform::placementsWorkedOut() - before;
  };
  // The return type must be spelled out: a deduced one would return a copy, and the changes below
  // would never reach the scene.
  const auto rect = [&](const char* path) -> RectTransform& {
    return scene.Get<RectTransform>(path);
  };
  // Coins, Panel, Corner, Gauge and Banner; the canvas has no RectTransform of its own.
  EXPECT_EQ(placementsOfALayout(), 5u);
  const std::vector<Change> changes = {
      {"nothing", [](UiScene&) {}, 0},
      {"a text's words", [](UiScene& s) { s.Get<Text>("Canvas/Banner").setText("Refuel"); }, 0},
      {"a text moves", [&](UiScene&) { rect("Canvas/Banner").anchoredPosition.y += 30; }, 1},
      {"a text turns",
       [](UiScene& s) {
         s.engine.Find("Canvas/Banner")->transform().setLocalEulerAngles({0, 0, 5});
       },
       1},
      {"a parent grows, with its child", [&](UiScene&) { rect("Canvas/Panel").sizeDelta.x -= 10; },
       2},
      {"the screen", [](UiScene&) { Screen::SetDrawableSize(1000, 700); }, 5},
  };
  for (const Change& change : changes) {
    // Changes pile up on the same scene and are not undone, so the order of the list matters to
    // the state at the end.
    change.make(scene);
    EXPECT_EQ(placementsOfALayout(), change.placements) << change.name;
    EXPECT_EQ(placementsOfALayout(), 0u) << "settled after " << change.name;
  }
  // What is read back is what its fields say: the text sits 30 units above the centre.
  Screen::SetDrawableSize(1280, 720);
  scene.engine.Find("Canvas/Banner")->transform().setLocalEulerAngles({0, 0, 0});
  scene.Frame();
  scene.Frame();
  // The banner's centre is 360 + 30 = 390, with 100 above and below it; its turn was set back to
  // zero, so the two corners give the whole box.
  ExpectBox(rect("Canvas/Banner").placed(), {340, 290}, {940, 490});
}

}  // namespace
