/*
 * Places UI rectangles inside their parents and remembers the results. Place picks the child's own
 * rect transform or the stretching default, then reuses the memo if every input still matches, or
 * else works the placement out and stores it with its inputs. A placed rectangle is expressed in
 * the object's own space, with the pivot at zero, and toScreen carries it to the screen; it then
 * serves as the parent for the next level, so parents have to be placed before their children.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Transform.h"

namespace {

// An object without a rect transform fills its parent.
struct Stretch {
  // Member names match RectTransform's, so the templates below take either one.
  glm::vec2 anchorMin{0.0f}, anchorMax{1.0f}, pivot{0.5f}, anchoredPosition{0.0f}, sizeDelta{0.0f};
};

template <class R>
UiRect PlaceWith(const UiRect& parent, const R& r, const Transform& transform) {
  const glm::vec2 parentSize = parent.size();
  const glm::vec2 anchorLow = parent.min + parentSize * r.anchorMin;
  const glm::vec2 anchorHigh = parent.min + parentSize * r.anchorMax;
  // For a parent 800 wide from 0, anchors at 0.25 and 0.75 and a sizeDelta of 20, the width is 400
  // + 20 = 420 and a centred pivot lands at 200 + 200 = 400.
  const glm::vec2 size = anchorHigh - anchorLow + r.sizeDelta;
  const glm::vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * r.pivot + r.anchoredPosition;
  // Only the turn about z and the scale come from the transform; its position plays no part, as
  // the anchors decide that.
  const glm::vec3 euler = transform.localEulerAngles();
  const float angle = glm::radians(euler.z);
  const glm::vec3 scale = transform.localScale();
  const float c = std::cos(angle), s = std::sin(angle);
  // Translate to the pivot, then rotate, then scale (column-major).
  const glm::mat3 local(glm::vec3(c * scale.x, s * scale.x, 0),
                        glm::vec3(-s * scale.y, c * scale.y, 0), glm::vec3(pivotAt, 1));
  // Starting from a copy hands down whatever else the parent's UiRect carries.
  UiRect placed = parent;
  placed.toScreen = parent.toScreen * local;
  // Keeps the pivot at the origin, so the matrix turns and scales about it: 420 wide with a
  // centred pivot runs from -210 to 210.
  placed.min = -size * r.pivot;
  placed.max = size * (glm::vec2(1.0f) - r.pivot);
  return placed;
}

template <class R>
bool Holds(const PlacementMemo& m, const UiRect& parent, const R& r, const Transform& transform) {
  // Compares exactly, with no tolerance, and must cover each value PlaceWith reads from its
  // arguments: an input left out here would leave a stale placement in use after it changed.
  return m.valid && m.parentToScreen == parent.toScreen && m.parentMin == parent.min &&
         m.parentMax == parent.max && m.anchorMin == r.anchorMin && m.anchorMax == r.anchorMax &&
         m.pivot == r.pivot && m.anchoredPosition == r.anchoredPosition &&
         m.sizeDelta == r.sizeDelta && m.rotation == transform.localRotation() &&
         m.scale == transform.localScale();
}

template <class R>
PlacementMemo Remembered(const UiRect& parent, const R& r, const Transform& transform,
                         const UiRect& placed) {
  // Filled by position, so the order has to follow PlacementMemo's members.
  return {parent.toScreen,
          parent.min,
          parent.max,
          r.anchorMin,
          r.anchorMax,
          r.pivot,
          r.anchoredPosition,
          r.sizeDelta,
          transform.localRotation(),
          transform.localScale(),
          placed.toScreen,
          placed.min,
          placed.max,
          true};
}

template <class R>
UiRect PlaceRemembered(const UiRect& parent, const R& r, const Transform& transform,
                       PlacementMemo& memo, uint64_t& workedOut) {
  if (Holds(memo, parent, r, transform)) {
    // Built from the current parent, not from the memo, because the parent's other members are
    // neither compared nor stored and may have changed since.
    UiRect placed = parent;
    placed.toScreen = memo.toScreen;
    placed.min = memo.min;
    placed.max = memo.max;
    return placed;
  }
  // Counts only the placements really computed, not those answered from the memo.
  ++workedOut;
  const UiRect placed = PlaceWith(parent, r, transform);
  memo = Remembered(parent, r, transform, placed);
  return placed;
}

}  // namespace

UiRect RectTransform::Place(const UiRect& parent, const RectTransform* child,
                            const Transform& transform, PlacementMemo& stretched) {
  // A child with a rect transform keeps its memo there; without one, the caller supplies the
  // storage. That memo should belong to one object: sharing it still gives right results, but
  // differing inputs would keep overwriting it.
  if (child) return PlaceRemembered(parent, *child, transform, child->memo_, placementsWorkedOut_);
  return PlaceRemembered(parent, Stretch{}, transform, stretched, placementsWorkedOut_);
}

namespace {

const ComponentRegistration<RectTransform> registration(
    "RectTransform", "The place and size of a UI object inside its parent's rectangle.",
    [](auto& type) {
      type.Field("anchorMin", &RectTransform::anchorMin,
                 "Lower-left anchor, as fractions of the parent's rectangle.")
          .Field("anchorMax", &RectTransform::anchorMax,
                 "Upper-right anchor, as fractions of the parent's rectangle.")
          .Field("pivot", &RectTransform::pivot,
                 "The point the object is placed, turned and scaled about, as fractions of its own "
                 "rectangle.")
          .Field("anchoredPosition", &RectTransform::anchoredPosition,
                 "Offset of the pivot from its anchored spot.")
          .Field(
              "sizeDelta", &RectTransform::sizeDelta,
              "The size where both anchors of an axis agree, else added to the span between them.");
    });

}  // namespace
