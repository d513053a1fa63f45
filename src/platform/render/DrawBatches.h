#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/Frustum.h"
#include "platform/render/Mesh.h"

class Material;
class MeshRenderer;
class StaticBatch;
struct StaticMesh;

// The passes of a frame. Shadows: the casters' depth; Solid: every surface that hides what lies
// behind it; then paint blended over the solid surfaces, and light added on top last.
enum class DrawPass { Shadows, Solid, Transparent, Additive };

// The draws of one pass: the renderers a frustum sees, sorted so that equal materials (and so
// their textures) and meshes sit together, as instanced batches of world matrices. The shadow
// pass takes the solid renderers that cast shadows and groups them by mesh alone. The merged
// meshes of static geometry the frustum sees join in, each one draw, sorted in by material.
// Kept from frame to frame, so that its lists keep their room.
class DrawBatches {
 public:
  static DrawPass PassOf(const Material* material);

  struct Batch {
    MeshShape mesh;
    const Material* material;  // null in the shadow pass
    uint32_t first;            // into the pass's matrices
    uint32_t count;
    const StaticMesh* merged;  // drawn instead of `mesh`, once, in world space
  };

  // Renderers already placed this frame (MeshRenderer::Place).
  void Build(const std::vector<MeshRenderer*>& renderers, const StaticBatch& statics,
             const Frustum& frustum, DrawPass pass);
  void Clear();

  const std::vector<Batch>& batches() const { return batches_; }
  const std::vector<glm::mat4>& matrices() const { return matrices_; }

 private:
  struct Item {
    uint32_t materialOrder;  // Material::order(): the same every run
    const Material* material;
    MeshShape mesh;
    uint32_t order;  // among the renderers: equal keys keep the scene's order
    const glm::mat4* matrix;
    const StaticMesh* merged;
  };

  std::vector<Item> items_;
  std::vector<Batch> batches_;
  std::vector<glm::mat4> matrices_;
};
