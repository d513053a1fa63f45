#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

// Fits a bay's corner triggers and end sensors to the car that drives in the scene, from the
// bay's painted lines ("Lines/Left", "Right", "Front", "Back"): the car is then accepted exactly
// while its outline lies inside the lines, whichever car the player chose. A car wider or longer
// than the bay is never accepted.
class BayFit : public Component {
 public:
  Ref<SceneObject> car;  // empty: the object tagged "Player"

  void Start() override;
};
