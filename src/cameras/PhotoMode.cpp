/*
 * Flips one flag and shows the game camera and driver, or the photo camera, to match it.
 */
#include "cameras/PhotoMode.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/input/Input.h"

namespace {

const ComponentRegistration<PhotoMode> registration(
    "PhotoMode", "P switches between the game's camera and a free camera for looking around.",
    [](auto& type) {
      type.Field("photoCamera", &PhotoMode::photoCamera, "The free camera for looking around.")
          .Field("gameCamera", &PhotoMode::gameCamera,
                 "The game's camera, shown again when photo mode ends.")
          .Field("driver", &PhotoMode::driver,
                 "The object whose controls rest while the free camera is on.")
          .Operation("Switch", &PhotoMode::Switch, "Switches photo mode on or off.");
    });

}  // namespace

void PhotoMode::Update() {
  if (Input::GetKeyDown(KeyCode::P)) Switch();
}

void PhotoMode::Switch() {
  // Nothing is applied before the first call, so the scene itself must start with the photo camera
  // off and the other two on.
  on_ = !on_;
  Show(gameCamera, !on_);
  Show(driver, !on_);
  Show(photoCamera, on_);
}
