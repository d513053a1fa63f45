#include "level/BayPointer.h"

#include <algorithm>
#include <cmath>

#include "level/ParkingManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/parking/BayLines.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

const ComponentRegistration<BayPointer> registration(
    "BayPointer",
    "On the HUD: while the level's bay is off the screen, shows an arrow at the view's edge "
    "pointing to it.",
    [](auto& type) {
      type.Field("arrow", &BayPointer::arrow,
                 "The arrow, a child of this object pointing right when not turned.")
          .Field("inset", &BayPointer::inset,
                 "Canvas units between the view's edge and the arrow's middle.");
    });

// Nearer to the camera's plane than this (metres) a point counts as behind it.
constexpr float kNearest = 1e-3f;

}  // namespace

BayPointer::Placement BayPointer::Place(glm::vec3 seen, glm::vec2 size, float inset) {
  // Along the sides, within the middle 30 % of the view's height: clear of the HUD's top row and
  // of the controls in the lower corners.
  const glm::vec2 band =
      glm::max(glm::vec2(size.x * 0.5f - inset, size.y * 0.15f), glm::vec2(1.0f));
  const bool ahead = seen.z > kNearest;
  if (ahead && std::abs(seen.x) <= size.x * 0.5f) {  // above or below the view
    const float up = seen.y > 0.0f ? 1.0f : -1.0f;
    return {{std::clamp(seen.x, -band.x, band.x), up * band.y}, 90.0f * up};
  }
  // A point behind the camera projects mirrored through the view's middle.
  const float side = (seen.x > 0.0f) == ahead ? 1.0f : -1.0f;
  const float height = ahead ? std::clamp(seen.y, -band.y, band.y) : 0.0f;
  return {{side * band.x, height}, side > 0.0f ? 0.0f : 180.0f};
}

void BayPointer::Start() {
  const Engine* world = sceneObject().world();
  const SceneObject* holder = world ? world->FindWithTag("Manager") : nullptr;
  manager_ = holder ? holder->GetComponent<ParkingManager>() : nullptr;
}

void BayPointer::LateUpdate() {
  SceneObject* shown = arrow.get();
  const ParkingManager* manager = manager_.get();
  const Camera* camera = Camera::main();
  const SceneObject* bay = Bay();
  if (!shown || !manager || manager->attemptOver() || !camera || !bay) {
    Show(arrow, false);
    return;
  }
  const Camera::Viewport port = Camera::SceneViewport();
  const glm::vec3 seen = camera->WorldToScreenPoint(bay->transform().position());
  if (seen.z > kNearest && port.Contains(glm::vec2(seen))) {
    Show(arrow, false);
    return;
  }
  const glm::vec2 size(static_cast<float>(port.width), static_cast<float>(port.height));
  const glm::vec2 middle = glm::vec2(port.x, port.y) + size * 0.5f;
  const Canvas* canvas = sceneObject().GetComponentInParent<Canvas>();
  const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  const float scale = canvas ? canvas->ScaleFor(screen) : 1.0f;
  const Placement placed = Place(seen - glm::vec3(middle, 0.0f), size, inset * scale);
  // The arrow's anchor is the screen's middle; the view's may lie above it (an advert strip).
  const glm::vec2 at = placed.at + middle - screen * 0.5f;
  if (auto* rect = shown->GetComponent<RectTransform>()) rect->anchoredPosition = at / scale;
  shown->transform().setLocalRotation(
      glm::angleAxis(glm::radians(placed.degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
  Show(arrow, true);
}

SceneObject* BayPointer::Bay() {
  return BayLines::ActiveBay(sceneObject().world(), bay_);
}
