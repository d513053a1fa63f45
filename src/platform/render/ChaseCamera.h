#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

// Keeps its object behind and above the object tagged `targetTag`, looking at it, and eases
// after it so that turns read smoothly. `distance`, `height` and `lookHeight` are for a target
// `referenceLength` long and `referenceHeight` tall; a longer or taller target (its solid box
// colliders) moves the view out by the larger share, so that every car fills the view alike. A
// camera placed under its target rides with it: it is set in the target's frame once, at start.
class ChaseCamera : public Component {
 public:
  std::string targetTag = "Player";
  float distance = 7.5f;
  float height = 3.6f;
  float lookHeight = 1.0f;
  float damping = 4.0f;          // how quickly it catches up, per second
  float referenceLength = 4.2f;  // metres: the target the distances are for
  float referenceHeight = 1.45f;

  void Start() override;
  void LateUpdate() override;

  // The length and the height of `target`'s solid box colliders (zero without any).
  static glm::vec2 SizeOf(const SceneObject& target);
  // How much farther than for the reference (length, height) the view stands from a target of
  // `size`.
  static float SizeFactor(glm::vec2 size, glm::vec2 reference);

 private:
  void Place(float blend);
  void Ride();
  float Fitted(float value) const { return value * factor_; }

  Ref<SceneObject> target_;
  float factor_ = 1.0f;
  bool riding_ = false;
};
