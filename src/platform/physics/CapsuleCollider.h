#pragma once

#include "platform/physics/Collider.h"

// Upright along the object's y axis.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;

  ColliderShape shape() const override;
};
