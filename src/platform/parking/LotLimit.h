#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class BoxCollider;
class CarController;
class Rigidbody;

// A stretch of a lot's edge where no wall or building stands (a hedge, an open corner): its box
// collider on the same object stops whatever walks into it, and the car slows down before it and
// stands still a little short of it without ever touching it, so there is no knock, no bounce and
// nothing hit. The car's speed toward the box is held to `slowing` times the room left between
// its outline and where it should stand.
class LotLimit : public Component {
 public:
  float slowing = 0.6f;  // per second: metres per second of speed allowed per metre of room

  void Start() override;
  void FixedUpdate() override;

 private:
  Ref<BoxCollider> box_;
  Ref<CarController> car_;
  Ref<Rigidbody> body_;
  float reach_ = 0.0f;  // from the car's origin to the farthest corner of its outline
};
