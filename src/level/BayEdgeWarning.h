#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/vehicle/BayLines.h"
#include "platform/vehicle/CarShape.h"

class ParkingManager;

// On a bay: while the car is partly in (the bay yellow), lights the strip over each painted line
// that the car's outline reaches across, so that the player sees which way to correct. Nothing
// lights while the car is outside, once the bay holds it, or after the attempt.
class BayEdgeWarning : public Component {
 public:
  Ref<SceneObject> left;  // the strips over the lines, hidden until needed
  Ref<SceneObject> right;
  Ref<SceneObject> front;
  Ref<SceneObject> back;

  void Start() override;
  void LateUpdate() override;

  // The lines that the outline `shape` of a car at `position` facing `rotation` (world) reaches
  // across, `bay` being the bay's object.
  static BayLines::Crossed Crossing(const SceneObject& bay, const BayLines& lines,
                                    const CarShape& shape, glm::vec3 position, glm::quat rotation);

 private:
  void Light(const BayLines::Crossed& crossed);

  Ref<ParkingManager> manager_;
  Ref<SceneObject> car_;
  CarShape shape_;
  BayLines lines_;
};
