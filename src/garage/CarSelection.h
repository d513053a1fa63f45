#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"

// Makes the car on its object the one the player chose in the garage: its body, size, wheels,
// parts, lamps and tuning (with the upgrades bought), and its colour through the colour loader on
// the same object. It has to come first on the car so that the rigid body and the controller are
// made for the chosen car. The garage's turntable shows other cars through Show.
class CarSelection : public Component {
 public:
  Ref<MeshRenderer> body;
  Ref<BoxCollider> lowerBody;
  Ref<BoxCollider> cabin;
  Ref<BoxCollider> front;
  Ref<BoxCollider> back;
  Ref<MeshRenderer> spoiler;
  Ref<MeshRenderer> mirrorLeft;
  Ref<MeshRenderer> mirrorRight;
  Ref<SceneObject> headlights;  // each holds a "Left" and a "Right" lamp
  Ref<SceneObject> brakeLights;
  Ref<SceneObject> reverseLights;

  void Awake() override;

  // Turns this car into car `index` as the player has it (colour, parts, upgrades), for the
  // garage to browse; an index the catalogue does not have is ignored.
  void Show(int32_t index);
  // Shows the car again as its save has it (after a colour, a part or an upgrade changed).
  void Refresh();
  int32_t shown() const { return shown_; }

 private:
  void Build(int32_t index);
  void ShapeBody(int32_t index);
  void PlaceWheels(int32_t index);
  void FitParts(int32_t index);
  void PlaceLamps(int32_t index);
  void Refit();

  int32_t shown_ = 0;
  bool built_ = false;
};
