/*
 * Keeps a single flag and shows the free camera opposite to the game camera and the driver.
 */
#include "cameras/PhotoMode.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/input/Input.h"

namespace {

const ComponentRegistration<PhotoMode> registration("PhotoMode", [](auto& type) {
  type.Field("photoCamera", &PhotoMode::photoCamera)
      .Field("gameCamera", &PhotoMode::gameCamera)
      .Field("driver", &PhotoMode::driver)
      .Operation("Switch", &PhotoMode::Switch);
});

}  // namespace

void PhotoMode::Update() {
  if (Input::GetKeyDown(KeyCode::P)) Switch();
}

void PhotoMode::Switch() {
  // Flipped first, because the calls below read the new state.
  on_ = !on_;
  Show(gameCamera, !on_);
  Show(driver, !on_);
  Show(photoCamera, on_);
}
