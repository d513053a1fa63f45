#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Transform.h"

namespace {

// An object without a rect transform fills its parent.
struct Stretch {
  glm::vec2 anchorMin{0.0f}, anchorMax{1.0f}, pivot{0.5f}, anchoredPosition{0.0f}, sizeDelta{0.0f};
};

template <class R>
UiRect PlaceWith(const UiRect& parent, const R& r, const Transform& transform) {
  const glm::vec2 parentSize = parent.size();
  const glm::vec2 anchorLow = parent.min + parentSize * r.anchorMin;
  const glm::vec2 anchorHigh = parent.min + parentSize * r.anchorMax;
  const glm::vec2 size = anchorHigh - anchorLow + r.sizeDelta;
  const glm::vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * r.pivot + r.anchoredPosition;
  const glm::vec3 euler = transform.localEulerAngles();
  const float angle = glm::radians(euler.z);
  const glm::vec3 scale = transform.localScale();
  const float c = std::cos(angle), s = std::sin(angle);
  // Translate to the pivot, then rotate, then scale (column-major).
  const glm::mat3 local(glm::vec3(c * scale.x, s * scale.x, 0),
                        glm::vec3(-s * scale.y, c * scale.y, 0), glm::vec3(pivotAt, 1));
  UiRect placed = parent;
  placed.toScreen = parent.toScreen * local;
  placed.min = -size * r.pivot;
  placed.max = size * (glm::vec2(1.0f) - r.pivot);
  return placed;
}

}  // namespace

UiRect RectTransform::Place(const UiRect& parent, const RectTransform* child,
                            const Transform& transform) {
  if (child && child->Holds(child->placement_, parent, transform)) {
    UiRect placed = parent;
    placed.toScreen = child->placement_.placed.toScreen;
    placed.min = child->placement_.placed.min;
    placed.max = child->placement_.placed.max;
    return placed;
  }
  ++placementsWorkedOut_;
  if (!child) return PlaceWith(parent, Stretch{}, transform);
  const UiRect placed = PlaceWith(parent, *child, transform);
  child->Remember(parent, transform, placed);
  return placed;
}

bool RectTransform::Holds(const Placement& p, const UiRect& parent,
                          const Transform& transform) const {
  return p.valid && p.parentToScreen == parent.toScreen && p.parentMin == parent.min &&
         p.parentMax == parent.max && p.anchorMin == anchorMin && p.anchorMax == anchorMax &&
         p.pivot == pivot && p.anchoredPosition == anchoredPosition && p.sizeDelta == sizeDelta &&
         p.rotation == transform.localRotation() && p.scale == transform.localScale();
}

void RectTransform::Remember(const UiRect& parent, const Transform& transform,
                             const UiRect& placed) const {
  placement_ = {parent.toScreen,
                parent.min,
                parent.max,
                anchorMin,
                anchorMax,
                pivot,
                anchoredPosition,
                sizeDelta,
                transform.localRotation(),
                transform.localScale(),
                placed,
                true};
}

namespace {

const ComponentRegistration<RectTransform> registration("RectTransform", [](auto& type) {
  type.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
});

}  // namespace
