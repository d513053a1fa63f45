#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

// Looks straight down on `target` and the bay of the active level, centred between them and
// high enough that both fit on screen with `margin` units to spare around them.
class TopDownCamera : public Component {
 public:
  Ref<SceneObject> target;
  float margin = 3.0f;      // world units kept free around the car and the bay
  float minHeight = 18.0f;  // never closer than this above them

  void LateUpdate() override;

 private:
  SceneObject* Bay();

  Ref<SceneObject> bay_;
};
