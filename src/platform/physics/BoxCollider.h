/*
 * A box given by its full edge lengths, before scaling.
 */
#pragma once

#include "platform/physics/Collider.h"

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};

  ColliderShape shape() const override;
};
