#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

class AudioSource;

// Makes an engine loop follow a car: the pitch (and a little of the volume) rises with the
// speed at which the object tagged `targetTag` moves. Needs an audio source on its own object.
class EngineSound : public Component {
 public:
  std::string targetTag = "Player";
  float idlePitch = 0.8f;
  float topPitch = 2.0f;
  float topSpeed = 12.0f;  // metres per second at which the pitch tops out

  void Start() override;
  void LateUpdate() override;

  float speed() const { return speed_; }

 private:
  Ref<SceneObject> target_;
  AudioSource* source_ = nullptr;
  glm::vec3 last_{0.0f};
  float speed_ = 0.0f;
};
