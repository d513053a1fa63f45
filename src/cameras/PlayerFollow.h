#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

// A camera that keeps the offset to the character it had at start, closing `SmoothFactor` of the
// remaining gap after every frame's updates; with `canDrag` the horizontal pointer swings the
// offset around the character.
class PlayerFollow : public Component {
 public:
  Ref<SceneObject> PlayerTransform;
  glm::vec3 _cameraOffset{0.0f};
  float SmoothFactor = 0.5f;
  bool LookAtPlayer = false;
  bool RotateAroundPlayer = true;
  float RotationsSpeed = 5.0f;
  bool canDrag = false;

  void Start() override;
  void LateUpdate() override;
};
