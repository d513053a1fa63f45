#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/DrawBatches.h"
#include "platform/render/Frustum.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

class MeshRenderer;

// One merged mesh: the static renderers of one cell of the ground whose materials differ only in
// colour and tiling (same picture, light and pass), their triangles in world space with those
// baked in, the shadow casters' first. Or, for the shadow pass, which needs no materials, the
// casting triangles of every solid merged mesh of a cell.
struct StaticMesh {
  Material look{"merged"};  // the members' picture, light and pass; white, tiled once
  uint32_t order = 0;       // the first member material's order(): sorts the draws as before
  DrawPass pass = DrawPass::Solid;
  glm::ivec2 cell{0};
  Bounds bounds;
  MeshData data;
  uint32_t casterIndices = 0;   // the first indices, the shadow pass's
  uint32_t casterVertices = 0;  // the vertices they use
  uint32_t members = 0;         // renderers merged into it
  uint64_t id = 0;              // new whenever the triangles change, never 0 while it has any
  uint32_t slot = 0;            // its place in StaticBatch::meshes()
};

// Static geometry merged when a scene loads, so that the scenery of a lot costs a few draws.
//
// The rule: a renderer that nothing physical carries (no rigid body on its object or above it,
// kinematic ones included, since scripts move those) is taken as static when the scene's first
// frame is drawn. Scripts may still move, hide, reshape or repaint such a renderer later: the
// first frame it differs from what was merged, it leaves its merged mesh for good and draws
// instanced, and that one mesh is built again from the renderers it has left. Renderers that
// appear after the first frame draw instanced. A cell holds a whole lot, so that a shipped level's
// scenery is one draw per look, while larger worlds still lose what the camera cannot see.
class StaticBatch {
 public:
  static constexpr float kCellMetres = 96.0f;

  // Merges every static renderer among this frame's, dropping what was merged before.
  void Merge(const std::vector<MeshRenderer*>& placed);
  // Puts the renderers that no merged mesh draws into `loose`, and rebuilds every merged mesh
  // that lost a renderer since the last frame.
  void Split(const std::vector<MeshRenderer*>& placed, std::vector<MeshRenderer*>& loose);
  void Clear();

  const std::vector<StaticMesh>& meshes() const { return meshes_; }

 private:
  bool StillMerged(const MeshRenderer& renderer) const;
  void Build(StaticMesh& mesh, const std::vector<MeshRenderer*>& members);
  StaticMesh* ShadowMeshOf(glm::ivec2 cell);
  void BuildShadows();

  std::vector<StaticMesh> meshes_;
  std::vector<uint32_t> present_;  // by slot: members seen this frame
  std::vector<MeshRenderer*> kept_;
  std::vector<MeshRenderer*> members_;
};
