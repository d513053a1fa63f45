/*
 * Start finds the manager and the car and stores the bay's lines and the car's outline; LateUpdate
 * then tests the outline's four corners against those lines and sets all four strips every frame.
 * A lookup that fails in Start leaves its reference unset, which LateUpdate treats like a car
 * outside the bay.
 */
#include "level/BayEdgeWarning.h"

#include "level/ParkingManager.h"
#include "platform/car/CarController.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

const ComponentRegistration<BayEdgeWarning> registration(
    "BayEdgeWarning",
    "On a bay: while the car is partly in, lights the strip over each painted line the car reaches "
    "across.",
    [](auto& type) {
      type.Field("left", &BayEdgeWarning::left,
                 "The strip over the bay's left line, hidden until needed.")
          .Field("right", &BayEdgeWarning::right,
                 "The strip over the bay's right line, hidden until needed.")
          .Field("front", &BayEdgeWarning::front,
                 "The strip over the bay's front line, hidden until needed.")
          .Field("back", &BayEdgeWarning::back,
                 "The strip over the bay's back line, hidden until needed.");
    });

// The lines that the outline `shape` of a car at `position` facing `rotation` (world) reaches
// across, `bay` being the bay's object.
BayLines::Crossed Crossing(const SceneObject& bay, const BayLines& lines, const CarShape& shape,
                           glm::vec3 position, glm::quat rotation) {
  const Transform& frame = bay.transform();
  BayLines::Crossed crossed;
  for (const float along : {shape.front, shape.back}) {
    for (const float across : {-shape.halfWidth, shape.halfWidth}) {
      // The outline is in the car's own axes, x across and z along: with halfWidth 0.9 and front
      // 2, the front corners are (-0.9, 0, 2) and (0.9, 0, 2) before turning.
      const glm::vec3 corner = position + rotation * glm::vec3(across, 0.0f, along);
      // In the bay's own frame the lines can be compared directly, however the bay is placed or
      // turned.
      const glm::vec3 local = frame.InverseTransformPoint(corner);
      // Results add up over the corners, so one corner past the left line is enough to light that
      // strip.
      crossed |= lines.Beyond({local.x, local.z});
    }
  }
  return crossed;
}

}  // namespace

void BayEdgeWarning::Start() {
  lines_ = BayLines::Of(sceneObject());
  Engine* world = sceneObject().world();
  if (!world) return;
  const SceneObject* holder = world->FindWithTag("Manager");
  manager_ = holder ? holder->GetComponent<ParkingManager>() : nullptr;
  SceneObject* car = world->FindWithTag("Player");
  const auto* controller = car ? car->GetComponent<CarController>() : nullptr;
  // Without a controller there is no outline to test, so car_ stays unset and the strips stay
  // dark.
  if (!controller) return;
  car_ = car;
  shape_ = CarShape::Of(*controller);
}

// After the frame's bay check, on the car as it is drawn.
void BayEdgeWarning::LateUpdate() {
  const ParkingManager* manager = manager_.get();
  const SceneObject* car = car_.get();
  if (!manager || !car || manager->attemptOver() || !manager->carPartlyIn()) {
    // Puts out strips that an earlier frame may have lit, for instance when the attempt has just
    // ended.
    Light({});
    return;
  }
  Light(Crossing(sceneObject(), lines_, shape_, PhysicsWorld::RenderedPositionOf(*car),
                 PhysicsWorld::RenderedRotationOf(*car)));
}

void BayEdgeWarning::Light(const BayLines::Crossed& crossed) {
  Show(left, crossed.left);
  Show(right, crossed.right);
  Show(front, crossed.front);
  Show(back, crossed.back);
}
