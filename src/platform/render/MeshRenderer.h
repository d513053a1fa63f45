#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

// Draws one of the built-in shapes at its object's transform with a shared material.
class MeshRenderer : public Component {
 public:
  MeshShape mesh = MeshShape::Box;
  MaterialRef sharedMaterial;
  bool castShadows = true;

  // The shared material (made white under the renderer's own name when the scene gave none):
  // changing it changes every renderer that uses it.
  Material& material();

  void OnEnable() override;
  void OnDisable() override;

  // Every renderer that is enabled on an active object, in any running engine.
  static const std::vector<MeshRenderer*>& all();
};
