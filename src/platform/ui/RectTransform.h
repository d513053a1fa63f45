#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/UiRect.h"

// The place of a UI object inside its parent's rectangle. Anchors are fractions of the parent's
// rectangle; when both anchors of an axis agree, `sizeDelta` is the size on that axis, otherwise
// it is added to the span between them. `anchoredPosition` moves the pivot from its anchored spot.
// The object's transform adds a rotation about z and a scale, both about the pivot.
class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};

  // The layout of the latest UI pass.
  const UiRect& placed() const { return placed_; }
  void setPlaced(const UiRect& rect) { placed_ = rect; }

  // Lays a child out inside `parent`: the child's rectangle and its matrix to pixels.
  static UiRect Place(const UiRect& parent, const RectTransform* child, const Transform& transform);

 private:
  UiRect placed_;
};
