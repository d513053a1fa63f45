/*
 * Checks where a grid layout puts its children and how tall it makes itself. A table of cases
 * fills in the group's fields on a fresh scene, adds bare children, lays the scene out and
 * compares one child's screen rectangle and the grid's height with worked-out numbers. A separate
 * test reads the same fields from scene text and includes an inactive child. Expected places count
 * down from the grid's top edge, whereas screen y grows upwards, so the checks subtract them from
 * the screen height of 720.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/UiScene.h"

namespace {

// A grid 500 units wide hanging from the canvas's upper-left corner; the tests give it children.
constexpr const char* kGrid = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Grid", "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
       "sizeDelta": [500, 0]},
      {"type": "GridLayoutGroup"}]}
  ]}]})";

// A cell's place as offsets from the grid's upper-left corner, y down.
struct Cell {
  float left, top;
};

struct GridCase {
  const char* name;
  size_t children;
  // Zero means as many columns as fit the width; a positive value fixes their number.
  int32_t constraintCount;
  glm::vec2 cellSize;
  glm::vec2 spacing;
  // In the order left, right, top, bottom.
  glm::vec4 padding;
  TextAnchor alignment;
  size_t probe;  // the child whose cell is checked
  Cell cell;
  float height;
};

// GoogleTest finds this by its name and signature, and prints a failing case by its name and not
// as raw bytes.
void PrintTo(const GridCase& c, std::ostream* os) {
  *os << c.name;
}

class GridLayoutGroupTest : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridLayoutGroupTest, PlacesCellsRowAfterRowAndFitsItsHeight) {
  const GridCase& c = GetParam();
  UiScene scene(kGrid);
  ASSERT_TRUE(scene.loaded);
  SceneObject& grid = *scene.engine.Find("Canvas/Grid");
  auto& group = *grid.GetComponent<GridLayoutGroup>();
  group.constraintCount = c.constraintCount;
  group.cellSize = c.cellSize;
  group.spacing = c.spacing;
  group.padding = c.padding;
  group.childAlignment = c.alignment;
  for (size_t i = 0; i < c.children; ++i) {
    SceneObject& child = grid.AddChild(std::make_unique<SceneObject>("Tile" + std::to_string(i)));
    child.AddComponent<RectTransform>().pivot = {0.25f, 0.75f};  // any pivot lands the same
  }
  scene.Layout();

  const UiRect& own = grid.GetComponent<RectTransform>()->placed();
  EXPECT_FLOAT_EQ(own.size().y, c.height);
  // Anchor and pivot are both at the top, so a change of height must move only the lower edge.
  EXPECT_FLOAT_EQ(own.ToScreen(own.max).y, 720.0f);  // still hanging from the top
  // An empty grid has no child to look up; its height, the padding of 5 + 7 = 12, has already been
  // checked.
  if (c.children == 0) return;
  const UiRect& r = grid.child(c.probe)->GetComponent<RectTransform>()->placed();
  const glm::vec2 low = r.ToScreen(r.min), high = r.ToScreen(r.max);
  EXPECT_FLOAT_EQ(low.x, c.cell.left);
  EXPECT_FLOAT_EQ(high.y, 720.0f - c.cell.top);
  EXPECT_FLOAT_EQ(high.x - low.x, c.cellSize.x);
  EXPECT_FLOAT_EQ(high.y - low.y, c.cellSize.y);
}

// For thirty tiles, 500 + 12 over 110 + 12 gives four whole columns. Child 29 is then in row 7,
// column 1, at (122, 7 × 152 = 1064), and eight rows make 8 × 140 + 7 × 12 = 1204. In the padded
// case child 7 is in row 2, column 1: 20 + 110 = 130 across and 30 + 2 × 110 = 250 down. A cell
// wider than the grid still gets one column, so its second child moves to the next row.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridLayoutGroupTest,
    ::testing::Values(
        // 4 columns of 110 fit 500 + one spacing; child 5 opens the second row's second cell.
        GridCase{"TwelveAsManyAsFit",
                 12,
                 0,
                 {100, 100},
                 {10, 10},
                 {},
                 TextAnchor::UpperLeft,
                 5,
                 {110, 110},
                 320},
        GridCase{"TwelveInThreeColumnsPadded",
                 12,
                 3,
                 {100, 100},
                 {10, 10},
                 {20, 0, 30, 10},
                 TextAnchor::UpperLeft,
                 7,
                 {130, 250},
                 470},
        GridCase{"ThirtyLevelTiles",
                 30,
                 0,
                 {110, 140},
                 {12, 12},
                 {},
                 TextAnchor::UpperLeft,
                 29,
                 {122, 1064},
                 1204},
        GridCase{"ALastRowOfOne",
                 13,
                 4,
                 {100, 100},
                 {0, 0},
                 {},
                 TextAnchor::UpperLeft,
                 12,
                 {0, 300},
                 400},
        // A block of 4 × 110 − 10 = 430 units, centred in 500.
        GridCase{"CentredAlongTheRow",
                 5,
                 0,
                 {100, 100},
                 {10, 10},
                 {},
                 TextAnchor::UpperCenter,
                 4,
                 {35, 110},
                 210},
        GridCase{"CellWiderThanTheGrid",
                 2,
                 0,
                 {600, 50},
                 {0, 5},
                 {},
                 TextAnchor::UpperLeft,
                 1,
                 {0, 55},
                 105},
        GridCase{"NoChildrenOnlyPadding",
                 0,
                 0,
                 {100, 100},
                 {10, 10},
                 {0, 0, 5, 7},
                 TextAnchor::UpperLeft,
                 0,
                 {},
                 12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GridLayoutGroupFileTest, ReadsItsFieldsAndSkipsHiddenChildren) {
  UiScene scene(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Grid", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
         "sizeDelta": [-80, 0]},
        {"type": "GridLayoutGroup", "cellSize": [200, 150], "spacing": [20, 30],
         "padding": [40, 40, 10, 10], "constraintCount": 2, "childAlignment": "UpperRight",
         "fitHeight": true}],
       "children": [
        {"name": "A", "components": [{"type": "RectTransform"}]},
        {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"}]},
        {"name": "B", "components": [{"type": "RectTransform"}]},
        {"name": "C", "components": [{"type": "RectTransform"}]}]}
    ]}]})");
  ASSERT_TRUE(scene.loaded);
  scene.Layout();
  // 1200 units wide from x = 40; two columns of 200 + 20 end at the right padding (1200 − 40).
  const UiRect& grid = scene.Get<RectTransform>("Canvas/Grid").placed();
  // Top padding, two rows with the spacing between them, and bottom padding. The hidden child
  // takes no cell, so three visible children in two columns need two rows.
  EXPECT_FLOAT_EQ(grid.size().y, 10 + 150 + 30 + 150 + 10);
  const UiRect& c = scene.Get<RectTransform>("Canvas/Grid/C").placed();
  // C is the third visible child and opens the second row. The block of 2 × 200 + 20 = 420 units
  // is pushed to the right padding, so its left edge is at 780. Were the hidden child counted, C
  // would be in the second column.
  EXPECT_FLOAT_EQ(c.ToScreen(c.min).x, 40 + 1200 - 40 - 420);
  EXPECT_FLOAT_EQ(c.ToScreen(c.max).y, 720 - 10 - 150 - 30);
}

}  // namespace
