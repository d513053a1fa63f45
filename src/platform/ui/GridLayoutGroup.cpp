/*
 * Lays out a grid in two steps that share the same arithmetic. FitHeight turns a width into a row
 * count and writes the object's own sizeDelta; Arrange takes the resulting rectangle and writes
 * the children's anchors, sizes and positions. Both get their columns from Columns and their child
 * count from ArrangedChildren, so the height fitted and the rows placed agree as long as both see
 * the same width. Nothing is cached between calls.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace {

// Null for a child that is inactive or has no rect transform. Counting and placing both go through
// this test, so skipped children leave no empty cell.
RectTransform* ArrangedRect(SceneObject& child) {
  return child.activeSelf() ? child.GetComponent<RectTransform>() : nullptr;
}

// How far along `free` units the alignment puts the block: 0 (start), 0.5 or 1 (end).
glm::vec2 AlignmentFraction(TextAnchor anchor) {
  // Relies on the anchors being numbered in threes, row by row from the upper left: 5 gives (1,
  // 0.5), the right end at middle height.
  const auto index = static_cast<int>(anchor);
  return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

size_t Rows(size_t children, size_t columns) {
  // Rounds up, so a partly filled last row counts: 7 children in 3 columns make (7 + 2) / 3 = 3
  // rows.
  return columns == 0 ? 0 : (children + columns - 1) / columns;
}

float Span(size_t cells, float cell, float gap) {
  // There is one gap fewer than cells: 3 cells of 100 with gaps of 10 span 320. Without the zero
  // case, no cells would give minus one gap.
  const auto n = static_cast<float>(cells);
  return cells == 0 ? 0.0f : n * cell + (n - 1.0f) * gap;
}

}  // namespace

size_t GridLayoutGroup::ArrangedChildren() const {
  size_t count = 0;
  SceneObject& object = sceneObject();
  for (size_t i = 0; i < object.childCount(); ++i) {
    if (ArrangedRect(*object.child(i))) ++count;
  }
  return count;
}

size_t GridLayoutGroup::Columns(float width, size_t children) const {
  if (children == 0) return 0;
  // Never more columns than children, so that the alignment in Arrange works on the cells really
  // there and not on empty ones.
  if (constraintCount > 0) return std::min(static_cast<size_t>(constraintCount), children);
  const float inner = width - padding.x - padding.y;
  const float step = cellSize.x + spacing.x;
  // The last cell needs no gap after it, so one gap is added to the width first: 320 units with
  // cells of 100 and gaps of 10 give 330 / 110 = 3, where 320 / 110 would give 2.
  const float fit = step > 0.0f ? std::floor((inner + spacing.x) / step) : 1.0f;
  // The comparison also turns NaN away before the conversion.
  if (!(fit >= 1.0f)) return 1;
  // The limit is applied while still a float, because converting a huge or infinite value to
  // size_t is undefined.
  return std::min(children, static_cast<size_t>(std::min(fit, static_cast<float>(children))));
}

float GridLayoutGroup::FittedHeight(float width) const {
  const size_t children = ArrangedChildren();
  const size_t rows = Rows(children, Columns(width, children));
  return padding.z + padding.w + Span(rows, cellSize.y, spacing.y);
}

void GridLayoutGroup::FitHeight(RectTransform& own, const UiRect& parent, float width) const {
  // With stretched anchors the height is the anchors' span plus sizeDelta.
  const float anchored = parent.size().y * (own.anchorMax.y - own.anchorMin.y);
  // In a parent 600 high with anchors from 0 to 1, a fitted height of 900 stores 300; with both
  // anchors at one height it stores 900.
  own.sizeDelta.y = FittedHeight(width) - anchored;
}

void GridLayoutGroup::Arrange(const UiRect& rect) const {
  const size_t children = ArrangedChildren();
  const size_t columns = Columns(rect.size().x, children);
  if (columns == 0) return;
  const glm::vec2 block(Span(columns, cellSize.x, spacing.x),
                        Span(Rows(children, columns), cellSize.y, spacing.y));
  const glm::vec2 inner(rect.size().x - padding.x - padding.y,
                        rect.size().y - padding.z - padding.w);
  // The free space turns negative when the block is larger than the padded rectangle: start
  // alignment then overflows at the end, and centring overflows equally on both sides.
  const glm::vec2 offset =
      glm::vec2(padding.x, padding.z) + (inner - block) * AlignmentFraction(childAlignment);
  SceneObject& object = sceneObject();
  size_t cell = 0;
  for (size_t i = 0; i < object.childCount(); ++i) {
    RectTransform* child = ArrangedRect(*object.child(i));
    if (!child) continue;
    // From the group's upper-left corner, y down.
    const glm::vec2 at =
        offset + glm::vec2(static_cast<float>(cell % columns), static_cast<float>(cell / columns)) *
                     (cellSize + spacing);
    // With both anchors on one point the parent's size adds nothing, so sizeDelta is the cell's
    // size itself.
    child->anchorMin = child->anchorMax = {0.0f, 1.0f};
    child->sizeDelta = cellSize;
    // The position is that of the pivot, with y up, hence the minus sign. A cell of 100 by 100 at
    // (110, 0) with a centred pivot goes to (160, -50).
    child->anchoredPosition = {at.x + child->pivot.x * cellSize.x,
                               -(at.y + (1.0f - child->pivot.y) * cellSize.y)};
    ++cell;
  }
}

namespace {

const ComponentRegistration<GridLayoutGroup> registration(
    "GridLayoutGroup", "Places its object's children in a grid of equal cells, rows from the top.",
    [](auto& type) {
      type.Field("cellSize", &GridLayoutGroup::cellSize, "Each cell's size.")
          .Field("spacing", &GridLayoutGroup::spacing, "Gap between cells across and down.")
          .Field("padding", &GridLayoutGroup::padding,
                 "Space kept inside the edges: left, right, top, bottom.")
          .Field("constraintCount", &GridLayoutGroup::constraintCount,
                 "Number of columns; 0 fits as many as the width holds.")
          .Field("childAlignment", &GridLayoutGroup::childAlignment,
                 "Where the block of cells sits when it does not fill the rectangle.")
          .Field("fitHeight", &GridLayoutGroup::fitHeight,
                 "Makes the object as tall as all its rows, for a scroll view.");
    });

}  // namespace
