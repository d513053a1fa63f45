#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

class RectTransform;

// Places the object's active children (those with a rect transform) in cells of `cellSize`,
// filling each row from the left and the rows from the top. `constraintCount` fixes the number
// of columns; 0 fits as many as the width holds (at least one). `padding` is left, right, top,
// bottom. `childAlignment` places the block of cells inside the padded rectangle when it does not
// fill it. With `fitHeight` the object's own height becomes that of all its rows, so that a scroll
// view knows where its content ends. The UI system calls this in its layout pass, before it
// places the children, so the children's anchors, pivot-relative position and size are the
// group's to set.
class GridLayoutGroup : public Component {
 public:
  glm::vec2 cellSize{100.0f, 100.0f};
  glm::vec2 spacing{0.0f};
  glm::vec4 padding{0.0f};  // left, right, top, bottom
  int32_t constraintCount = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool fitHeight = true;

  // Columns for a rectangle `width` units wide holding `children` cells.
  size_t Columns(float width, size_t children) const;
  // The height of all rows for a rectangle `width` units wide.
  float FittedHeight(float width) const;
  // Sets `own` to the fitted height inside its parent's rectangle.
  void FitHeight(RectTransform& own, const UiRect& parent, float width) const;
  // Sets the children's rect transforms for the group's rectangle `rect`.
  void Arrange(const UiRect& rect) const;

 private:
  size_t ArrangedChildren() const;
};
