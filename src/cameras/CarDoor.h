#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/car/CarController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

// Gets the walking character into the car and out again: F, or the on-screen door button that
// shows while the character stands within `reach` of the driver's door (and while driving).
// Inside, the character is put away, `driver` drives the car and `driveCamera` watches it;
// outside, the car holds its hand brake and `walkCamera` follows the character again. The
// on-screen controls of each (`walkControls`, `driveControls`) show only while they serve.
class CarDoor : public Component {
 public:
  Ref<SceneObject> player;
  Ref<CarController> car;
  Ref<SceneObject> driver;
  Ref<SceneObject> walkCamera;
  Ref<SceneObject> driveCamera;
  Ref<SceneObject> doorButton;
  Ref<SceneObject> walkControls;
  std::vector<Ref<SceneObject>> driveControls;
  glm::vec3 doorOffset{-1.4f, 0.0f, 0.3f};  // beside the driver's door, in the car's own space
  float reach = 2.5f;

  void Start() override;
  void Update() override;
  // Gets in when the character is at the door, out when driving.
  void ToggleSeat();
  bool driving() const { return driving_; }

 private:
  bool AtDoor() const;
  glm::vec3 DoorPosition() const;
  void Seat(bool inside);

  bool driving_ = false;
};
