#include "level/BayPointer.h"

#include <algorithm>
#include <cmath>

#include "level/ParkingManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/BayLines.h"

namespace {

const ComponentRegistration<BayPointer> registration("BayPointer", [](auto& type) {
  type.Field("arrow", &BayPointer::arrow).Field("inset", &BayPointer::inset);
});

bool AttemptOver(const Engine& world) {
  const SceneObject* holder = world.FindWithTag("Manager");
  const auto* manager = holder ? holder->GetComponent<ParkingManager>() : nullptr;
  return !manager || manager->attemptOver();
}

}  // namespace

glm::vec2 BayPointer::EdgePoint(glm::vec2 toward, glm::vec2 size, float inset) {
  // Within the middle 30 % of the view's height: clear of the HUD's top row and of the
  // controls in the lower corners.
  const glm::vec2 half =
      glm::max(glm::vec2(size.x * 0.5f - inset, size.y * 0.15f), glm::vec2(1.0f));
  if (glm::length(toward) < 1e-4f) return {half.x, 0.0f};
  // Out along the line until it meets the inset rectangle.
  const float scale = std::min(half.x / std::max(std::abs(toward.x), 1e-4f),
                               half.y / std::max(std::abs(toward.y), 1e-4f));
  return toward * scale;
}

void BayPointer::LateUpdate() {
  SceneObject* shown = arrow.get();
  const Engine* world = sceneObject().world();
  const Camera* camera = Camera::main();
  const SceneObject* bay = Bay();
  if (!shown || !world || !camera || !bay || AttemptOver(*world)) {
    Show(arrow, false);
    return;
  }
  const Camera::Viewport port = Camera::SceneViewport();
  const glm::vec3 seen = camera->WorldToScreenPoint(bay->transform().position());
  const glm::vec2 size(static_cast<float>(port.width), static_cast<float>(port.height));
  const glm::vec2 middle = glm::vec2(port.x, port.y) + size * 0.5f;
  glm::vec2 toward = glm::vec2(seen) - middle;
  const bool behind = seen.z <= 0.0f;
  if (!behind && port.Contains(glm::vec2(seen))) {
    Show(arrow, false);
    return;
  }
  // A point behind projects mirrored; the arrow then points straight to the side it lies on.
  if (behind) toward = {toward.x > 0.0f ? -1.0f : 1.0f, 0.0f};
  const Canvas* canvas = sceneObject().GetComponentInParent<Canvas>();
  const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  const float scale = canvas ? canvas->ScaleFor(screen) : 1.0f;
  const glm::vec2 at = EdgePoint(toward, size, inset * scale) + (middle - screen * 0.5f);
  if (auto* rect = shown->GetComponent<RectTransform>()) rect->anchoredPosition = at / scale;
  const float degrees = glm::degrees(std::atan2(toward.y, toward.x));
  shown->transform().setLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
  Show(arrow, true);
}

SceneObject* BayPointer::Bay() {
  if (bay_ && bay_->activeInHierarchy()) return bay_.get();
  bay_ = nullptr;
  if (const Engine* world = sceneObject().world()) bay_ = BayLines::ActiveBay(*world);
  return bay_.get();
}
