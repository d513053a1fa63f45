#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/DrawBatches.h"
#include "platform/render/Frustum.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

// Draws one of the built-in shapes at its object's transform with a shared material.
class PhysicsWorld;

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

  // Where the renderer draws this frame: its world matrix (the physics' drawn pose where there
  // is physics) and the box around its shape. Both are worked out again only when the object
  // moved, or every frame while a dynamic body carries it.
  struct Placement {
    glm::mat4 matrix{1.0f};
    Bounds bounds;
  };
  const Placement& Place(const PhysicsWorld* physics);
  const Placement& placement() const { return placement_; }

  // Every renderer that is enabled on an active object, in any running engine.
  static const std::vector<MeshRenderer*>& all();

  // What the static merge took this renderer as (id 0: drawn on its own): any change to it takes
  // the renderer out of its merged mesh.
  struct MergedAs {
    uint64_t id = 0;
    uint32_t slot = 0;
    uint64_t movedAt = 0;
    MeshShape shape = MeshShape::Count;
    bool castShadows = false;
    const Material* material = nullptr;
    Color color;
    glm::vec2 tiling{1.0f};
    const Sprite* texture = nullptr;
    bool unlit = false;
    DrawPass pass = DrawPass::Solid;
    bool operator==(const MergedAs&) const = default;
  };

 private:
  friend class StaticBatch;

  Placement placement_;
  uint64_t placedAt_ = 0;  // the transform's worldMovedAt() when placed
  MeshShape placedMesh_ = MeshShape::Count;
  bool blended_ = false;
  MergedAs mergedAs_;
};
