#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

class CarController;

// The car's lamps, on its named children: "BrakeLights" shine while the driver brakes,
// "ReverseLights" while the car backs, "Headlights" and the light they throw on the road,
// "HeadlightBeam", whenever `headlights` is set (the scene sets it at dusk). A car without one of
// the children simply lacks that lamp.
class CarLights : public Component {
 public:
  bool headlights = false;

  void Awake() override;
  void LateUpdate() override;

 private:
  void Show(const Ref<SceneObject>& lamp, bool on) const;

  Ref<CarController> car_;
  Ref<SceneObject> headlights_, beam_, brakeLights_, reverseLights_;
};
