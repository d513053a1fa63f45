#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

// P switches between the game's camera and a free camera for looking around (and back). While
// the free camera is on, `driver` rests, so that its keys move only the camera.
class PhotoMode : public Component {
 public:
  Ref<SceneObject> photoCamera;
  Ref<SceneObject> gameCamera;
  Ref<SceneObject> driver;

  void Update() override;
  // Public so that a button can switch it too.
  void Switch();
  bool on() const { return on_; }

 private:
  bool on_ = false;
};
