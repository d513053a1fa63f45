#include "level/ClearOfBay.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/BayLines.h"

namespace {

const ComponentRegistration<ClearOfBay> registration("ClearOfBay", [](auto& type) {
  type.Field("spots", &ClearOfBay::spots).Field("margin", &ClearOfBay::margin);
});

// The painted lines' width outside their inner edges.
constexpr float kLineWidth = 0.12f;
// Metres ahead of the camera where the part of the bay behind it is cut off.
constexpr float kNearest = 0.05f;

}  // namespace

float ClearOfBay::Box::Overlap(const Box& other) const {
  const glm::vec2 size = glm::min(high, other.high) - glm::max(low, other.low);
  return size.x > 0.0f && size.y > 0.0f ? size.x * size.y : 0.0f;
}

bool ClearOfBay::Box::Inside(glm::vec2 screen) const {
  return glm::all(glm::greaterThanEqual(low, glm::vec2(0.0f))) &&
         glm::all(glm::lessThanEqual(high, screen));
}

size_t ClearOfBay::Choose(const std::vector<Box>& boxes, size_t current, const Box& bay,
                          glm::vec2 screen) {
  const auto usable = [&](size_t i) { return i < boxes.size() && boxes[i].Inside(screen); };
  // A tie keeps the current spot: the widget does not hop about over a large bay.
  size_t best = usable(current) ? current : 0;
  float least = usable(current) ? boxes[current].Overlap(bay) : std::numeric_limits<float>::max();
  if (least == 0.0f) return current;
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (!usable(i)) continue;
    const float over = boxes[i].Overlap(bay);
    if (over == 0.0f) return i;
    if (over < least) {
      least = over;
      best = i;
    }
  }
  return best;
}

void ClearOfBay::LateUpdate() {
  auto* rect = sceneObject().GetComponent<RectTransform>();
  const Canvas* canvas = sceneObject().GetComponentInParent<Canvas>();
  Box bay;
  if (!rect || !canvas || spots.empty() || !BayOnScreen(bay)) return;
  const UiRect& placed = rect->placed();
  if (placed.size().x <= 0.0f) return;  // not laid out yet
  const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  const float scale = canvas->ScaleFor(screen);
  const glm::vec2 low = glm::min(placed.At({0.0f, 0.0f}), placed.At({1.0f, 1.0f})) - margin * scale;
  const glm::vec2 high =
      glm::max(placed.At({0.0f, 0.0f}), placed.At({1.0f, 1.0f})) + margin * scale;
  boxes_.resize(spots.size());
  for (size_t i = 0; i < spots.size(); ++i) {
    const glm::vec2 shift = (spots[i] - rect->anchoredPosition) * scale;
    boxes_[i] = {low + shift, high + shift};
  }
  current_ = Choose(boxes_, std::min(current_, spots.size() - 1), bay, screen);
  rect->anchoredPosition = spots[current_];
}

// The box round the bay's painted lines as the main camera shows them, the part behind the
// camera cut off at its plane; false when none of it lies ahead.
bool ClearOfBay::BayOnScreen(Box& box) {
  const Camera* camera = Camera::main();
  const SceneObject* bay = Bay();
  if (!camera || !bay) return false;
  const BayLines lines = BayLines::Of(*bay);
  const float left = lines.left - kLineWidth, right = lines.right + kLineWidth;
  const float back = lines.back - kLineWidth, front = lines.front + kLineWidth;
  const Transform& frame = bay->transform();
  const std::array<glm::vec3, 4> corners{
      frame.TransformPoint({left, 0.0f, back}), frame.TransformPoint({right, 0.0f, back}),
      frame.TransformPoint({right, 0.0f, front}), frame.TransformPoint({left, 0.0f, front})};
  box = {glm::vec2(std::numeric_limits<float>::max()),
         glm::vec2(std::numeric_limits<float>::lowest())};
  bool ahead = false;
  const auto add = [&](glm::vec3 seen) {
    ahead = true;
    box.low = glm::min(box.low, glm::vec2(seen));
    box.high = glm::max(box.high, glm::vec2(seen));
  };
  for (size_t i = 0; i < corners.size(); ++i) {
    const glm::vec3 from = camera->WorldToScreenPoint(corners[i]);
    const glm::vec3 to = camera->WorldToScreenPoint(corners[(i + 1) % corners.size()]);
    if (from.z > kNearest) add(from);
    // Depth runs evenly along a side: where it crosses just ahead of the camera.
    if ((from.z > kNearest) != (to.z > kNearest)) {
      const float t = (from.z - kNearest) / (from.z - to.z);
      const glm::vec3 cut = corners[i] + (corners[(i + 1) % corners.size()] - corners[i]) * t;
      add(camera->WorldToScreenPoint(cut));
    }
  }
  return ahead;
}

SceneObject* ClearOfBay::Bay() {
  if (bay_ && bay_->activeInHierarchy()) return bay_.get();
  bay_ = nullptr;
  if (const Engine* world = sceneObject().world()) bay_ = BayLines::ActiveBay(*world);
  return bay_.get();
}
