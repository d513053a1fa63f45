/*
 * Adds a radius to the common collider and reports a sphere.
 */
#pragma once

#include "platform/physics/Collider.h"

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  ColliderShape shape() const override;
};
