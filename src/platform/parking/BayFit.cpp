#include "platform/parking/BayFit.h"

#include <algorithm>

#include "platform/car/CarController.h"
#include "platform/car/CarShape.h"
#include "platform/engine/Engine.h"
#include "platform/parking/BayCornerTrigger.h"
#include "platform/parking/BayEndSensor.h"
#include "platform/parking/BayLines.h"
#include "platform/physics/BoxCollider.h"

namespace {

const ComponentRegistration<BayFit> registration(
    "BayFit",
    "Fits a bay's corner triggers and end sensors to the chosen car, from the bay's painted lines.",
    [](auto& type) {
      type.Field("car", &BayFit::car,
                 "The car to fit the bay to (empty: the object tagged \"Player\").");
    });

// Contacts count from about a centimetre apart: every trigger edge sits that much further in.
constexpr float kContactReach = 0.01f;

// Re-registers a trigger with physics after its box moved or changed size.
void Refresh(BoxCollider& box) {
  if (!box.enabled()) return;
  box.setEnabled(false);
  box.setEnabled(true);
}

// A left corner holds while the car's body reaches past its inner side, which it can only do
// with its right side still inside the right line; the right corners mirror that.
void FitCorner(SceneObject& corner, int32_t tNum, const BayLines& lines, float width) {
  auto* box = corner.GetComponent<BoxCollider>();
  if (!box) return;
  const bool left = tNum % 2 == 1;
  const float half = box->size.x * 0.5f;
  glm::vec3 at = corner.transform().localPosition();
  at.x =
      left ? lines.right - width - half - kContactReach : lines.left + width + half + kContactReach;
  corner.transform().setLocalPosition(at);
  Refresh(*box);
}

// The front sensor holds the car's front end while its back is still inside the back line, the
// back sensor its back end while its front is inside the front line. The far side stays where the
// bay puts it.
void FitEnd(SceneObject& sensor, BayEnd kind, const BayLines& lines, float length) {
  auto* box = sensor.GetComponent<BoxCollider>();
  if (!box) return;
  constexpr float kThinnest = 0.01f;
  const float sign = kind == BayEnd::Front ? 1.0f : -1.0f;
  glm::vec3 at = sensor.transform().localPosition();
  const float far = at.z + box->center.z + sign * box->size.z * 0.5f;
  const float nearSide = kind == BayEnd::Front ? lines.back + length + kContactReach
                                               : lines.front - length - kContactReach;
  const float depth = std::max(sign * (far - nearSide), kThinnest);
  box->size.z = depth;
  at.z = far - sign * depth * 0.5f - box->center.z;
  sensor.transform().setLocalPosition(at);
  Refresh(*box);
}

}  // namespace

void BayFit::Start() {
  SceneObject* driven = car ? car.get() : sceneObject().world()->FindWithTag("Player");
  const auto* controller = driven ? driven->GetComponent<CarController>() : nullptr;
  if (!controller) return;
  const CarShape shape = CarShape::Of(*controller);
  const BayLines lines = BayLines::Of(sceneObject());
  const float width = shape.halfWidth * 2.0f;
  const float length = shape.front - shape.back;
  for (size_t i = 0; i < sceneObject().childCount(); ++i) {
    SceneObject& part = *sceneObject().child(i);
    if (const auto* corner = part.GetComponent<BayCornerTrigger>()) {
      FitCorner(part, corner->tNum, lines, width);
    } else if (const auto* end = part.GetComponent<BayEndSensor>()) {
      FitEnd(part, end->kind, lines, length);
    }
  }
}
