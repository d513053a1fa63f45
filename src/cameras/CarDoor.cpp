#include "cameras/CarDoor.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"

namespace {

const ComponentRegistration<CarDoor> registration("CarDoor", [](auto& type) {
  type.Field("player", &CarDoor::player)
      .Field("car", &CarDoor::car)
      .Field("driver", &CarDoor::driver)
      .Field("walkCamera", &CarDoor::walkCamera)
      .Field("driveCamera", &CarDoor::driveCamera)
      .Field("doorButton", &CarDoor::doorButton)
      .Field("walkControls", &CarDoor::walkControls)
      .Field("driveControls", &CarDoor::driveControls)
      .Field("doorOffset", &CarDoor::doorOffset)
      .Field("reach", &CarDoor::reach)
      .Operation("ToggleSeat", &CarDoor::ToggleSeat);
});

}  // namespace

void CarDoor::Start() {
  Seat(false);
}

void CarDoor::Update() {
  // Not under the pause screen, where game time stands still.
  if (Input::GetKeyDown(KeyCode::F) && Time::timeScale() > 0.0f) ToggleSeat();
  Show(doorButton, driving_ || AtDoor());
}

void CarDoor::ToggleSeat() {
  if (driving_ || AtDoor()) Seat(!driving_);
}

bool CarDoor::AtDoor() const {
  if (!player || !car || !player->activeInHierarchy()) return false;
  glm::vec3 gap = player->transform().position() - DoorPosition();
  gap.y = 0.0f;
  return glm::length(gap) <= reach;
}

glm::vec3 CarDoor::DoorPosition() const {
  return car->transform().TransformPoint(doorOffset);
}

void CarDoor::Seat(bool inside) {
  driving_ = inside;
  if (car && !inside) {
    car->Move(0.0f, 0.0f, true);
    if (player) {
      player->transform().setPosition(DoorPosition());
      player->transform().setRotation(car->transform().rotation());
    }
  }
  Show(player, !inside);
  Show(walkCamera, !inside);
  Show(driver, inside);
  Show(driveCamera, inside);
  Show(walkControls, !inside);
  for (const Ref<SceneObject>& control : driveControls) Show(control, inside);
}
