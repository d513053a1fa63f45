#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

// Keeps its object behind and above the object tagged `targetTag`, looking at it, and eases
// after it so that turns read smoothly.
class ChaseCamera : public Component {
 public:
  std::string targetTag = "Player";
  float distance = 7.5f;
  float height = 3.6f;
  float lookHeight = 1.0f;
  float damping = 4.0f;  // how quickly it catches up, per second

  void Start() override;
  void LateUpdate() override;

 private:
  void Place(float blend);

  Ref<SceneObject> target_;
};
