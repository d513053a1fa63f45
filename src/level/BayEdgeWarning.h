#pragma once

#include "platform/car/CarShape.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/parking/BayLines.h"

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

 private:
  void Light(const BayLines::Crossed& crossed);

  Ref<ParkingManager> manager_;
  Ref<SceneObject> car_;
  CarShape shape_;
  BayLines lines_;
};
