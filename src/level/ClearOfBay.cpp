#include "level/ClearOfBay.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/parking/BayLines.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

const ComponentRegistration<ClearOfBay> registration(
    "ClearOfBay",
    "On a HUD widget: while it shows, moves it to the first of its spots that keeps it off the bay "
    "on screen.",
    [](auto& type) {
      type.Field("spots", &ClearOfBay::spots,
                 "Anchored positions the widget may take, the first preferred.")
          .Field("margin", &ClearOfBay::margin, "Canvas units kept clear around the widget.")
          .Field("avoid", &ClearOfBay::avoid, "Widgets a spot must keep clear of (the controls).");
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

bool ClearOfBay::Box::Inside(const Box& area) const {
  return glm::all(glm::greaterThanEqual(low, area.low)) &&
         glm::all(glm::lessThanEqual(high, area.high));
}

size_t ClearOfBay::Choose(const std::vector<Box>& boxes, size_t current, const Box& bay,
                          const Box& view) {
  const auto usable = [&](size_t i) { return i < boxes.size() && boxes[i].Inside(view); };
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
  Box now;
  if (!Footprint(sceneObject(), now)) return;  // not laid out yet
  const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  const float scale = canvas->ScaleFor(screen);
  const Camera::Viewport port = Camera::SceneViewport();
  const Box view{
      {static_cast<float>(port.x), static_cast<float>(port.y)},
      {static_cast<float>(port.x + port.width), static_cast<float>(port.y + port.height)}};
  boxes_.resize(spots.size());
  for (size_t i = 0; i < spots.size(); ++i) {
    const glm::vec2 shift = (spots[i] - rect->anchoredPosition) * scale;
    boxes_[i] = {now.low + shift - margin * scale, now.high + shift + margin * scale};
    // A spot over one of the widgets to keep clear of is as good as off the view.
    if (OverWidget(boxes_[i])) boxes_[i] = {view.high + 1.0f, view.high + 2.0f};
  }
  current_ = Choose(boxes_, std::min(current_, spots.size() - 1), bay, view);
  rect->anchoredPosition = spots[current_];
}

// The box round `object`'s own rectangle and those of its children on show that do not turn.
bool ClearOfBay::Footprint(const SceneObject& object, Box& box) {
  box = {glm::vec2(std::numeric_limits<float>::max()),
         glm::vec2(std::numeric_limits<float>::lowest())};
  bool any = false;
  const auto add = [&](const SceneObject& part) {
    const auto* rect = part.GetComponent<RectTransform>();
    if (!rect || !part.activeInHierarchy() || rect->placed().size().x <= 0.0f) return;
    for (const glm::vec2 corner :
         {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(1, 1)}) {
      const glm::vec2 at = rect->placed().At(corner);
      box.low = glm::min(box.low, at);
      box.high = glm::max(box.high, at);
    }
    any = true;
  };
  add(object);
  // Spinning parts (the countdown's wheels) turn inside the margin; the rest, such as a progress
  // bar wider than the widget, count.
  for (size_t i = 0; i < object.childCount(); ++i) {
    const SceneObject& part = *object.child(i);
    if (part.transform().localRotation() == glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) add(part);
  }
  return any;
}

bool ClearOfBay::OverWidget(const Box& box) const {
  for (const Ref<SceneObject>& widget : avoid) {
    Box other;
    if (widget && Footprint(*widget, other) && box.Overlap(other) > 0.0f) return true;
  }
  return false;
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
  return BayLines::ActiveBay(sceneObject().world(), bay_);
}
