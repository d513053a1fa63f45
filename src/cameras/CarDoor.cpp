/*
 * Holds one state, driving_, which Seat alone changes and applies to the character, car, cameras
 * and controls together. F and the registered ToggleSeat operation both go through ToggleSeat,
 * which refuses unless the character is at the door or already driving.
 */
#include "cameras/CarDoor.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"

namespace {

const ComponentRegistration<CarDoor> registration(
    "CarDoor",
    "Gets the walking character into the car and out again, with F or the on-screen door button.",
    [](auto& type) {
      type.Field("player", &CarDoor::player, "The walking character.")
          .Field("car", &CarDoor::car, "The car the character gets into.")
          .Field("driver", &CarDoor::driver,
                 "The object whose controls drive the car while the character is inside.")
          .Field("walkCamera", &CarDoor::walkCamera,
                 "The camera that follows the character on foot.")
          .Field("driveCamera", &CarDoor::driveCamera,
                 "The camera that watches the car while driving.")
          .Field("doorButton", &CarDoor::doorButton,
                 "The on-screen button shown at the door and while driving.")
          .Field("walkControls", &CarDoor::walkControls,
                 "The on-screen controls for walking, shown only on foot.")
          .Field("driveControls", &CarDoor::driveControls,
                 "The on-screen controls for driving, shown only while driving.")
          .Field("doorOffset", &CarDoor::doorOffset,
                 "Where the driver's door is, in the car's own space.")
          .Field("reach", &CarDoor::reach,
                 "How close to the door the character must stand to get in.")
          .Operation("ToggleSeat", &CarDoor::ToggleSeat,
                     "Gets in when the character stands at the door, out when driving.");
    });

}  // namespace

void CarDoor::Start() {
  // Brings the scene into the on-foot state whatever it was saved with, which also puts the
  // character at the door.
  Seat(false);
}

void CarDoor::Update() {
  // Not under the pause screen, where game time stands still.
  if (Input::GetKeyDown(KeyCode::F) && Time::timeScale() > 0.0f) ToggleSeat();
  // Worked out every frame, since walking or a moving car can change the answer without a key
  // press.
  Show(doorButton, driving_ || AtDoor());
}

void CarDoor::ToggleSeat() {
  if (driving_ || AtDoor()) Seat(!driving_);
}

// Height is ignored, so only ground distance counts: a gap of 1.5 by 2 is exactly 2.5 and still
// within the default reach. A character put away in the car is never at the door, which is why
// callers test driving_ first.
bool CarDoor::AtDoor() const {
  if (!player || !car || !player->activeInHierarchy()) return false;
  glm::vec3 gap = player->transform().position() - DoorPosition();
  gap.y = 0.0f;
  return glm::length(gap) <= reach;
}

glm::vec3 CarDoor::DoorPosition() const {
  // Needs a car; both callers check for one before calling.
  return car->transform().TransformPoint(doorOffset);
}

void CarDoor::Seat(bool inside) {
  driving_ = inside;
  if (car && !inside) {
    // No drive input and the hand brake on, so the car doesn't roll off without its driver. The
    // character is placed at the door before being shown again.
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
