#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/UiRect.h"

// The inputs of an object's latest placement and what came of it: the same inputs read it back
// instead of working it out again, so an unchanged UI costs no layout and a change costs only
// the subtree it moves.
struct PlacementMemo {
  glm::mat3 parentToScreen{0.0f};
  glm::vec2 parentMin{0.0f}, parentMax{0.0f};
  glm::vec2 anchorMin{0.0f}, anchorMax{0.0f}, pivot{0.0f}, anchoredPosition{0.0f}, sizeDelta{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{0.0f};
  glm::mat3 toScreen{1.0f};
  glm::vec2 min{0.0f}, max{0.0f};
  bool valid = false;
};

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

  // Lays a child out inside `parent`: the child's rectangle and its matrix to pixels. An object
  // without a rect transform fills its parent; `stretched` is its memo (a rect transform keeps
  // its own).
  static UiRect Place(const UiRect& parent, const RectTransform* child, const Transform& transform,
                      PlacementMemo& stretched);
  // Placements worked out (not read back) so far, by every rect transform and stretched object.
  static uint64_t placementsWorkedOut() { return placementsWorkedOut_; }

 private:
  static inline uint64_t placementsWorkedOut_ = 0;
  UiRect placed_;
  mutable PlacementMemo memo_;  // a cache: reading it back changes nothing the caller sees
};
