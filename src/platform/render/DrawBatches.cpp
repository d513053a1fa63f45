/*
 * Turns the visible renderers and merged static meshes of one pass into instanced batches. Build
 * collects items, sorts them by material and mesh, then joins equal neighbours while copying their
 * matrices into one list that the batches index.
 */
#include "platform/render/DrawBatches.h"

#include <algorithm>
#include <tuple>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/StaticBatch.h"

DrawPass DrawBatches::PassOf(const Material* material) {
  // Additive wins when a material is also transparent; no material counts as solid.
  if (material && material->additive) return DrawPass::Additive;
  return material && material->transparent ? DrawPass::Transparent : DrawPass::Solid;
}

namespace {

bool InPass(const MeshRenderer& r, DrawPass pass) {
  const DrawPass own = DrawBatches::PassOf(r.sharedMaterial.get());
  return pass == DrawPass::Shadows ? r.castShadows && own == DrawPass::Solid : own == pass;
}

bool InPass(const StaticMesh& m, DrawPass pass) {
  return m.pass == pass && !m.data.indices.empty();
}

const glm::mat4 kIdentity(1.0f);  // merged meshes are in world space already

}  // namespace

void DrawBatches::Clear() {
  items_.clear();
  batches_.clear();
  matrices_.clear();
}

void DrawBatches::Build(const std::vector<MeshRenderer*>& renderers, const StaticBatch& statics,
                        const Frustum& frustum, DrawPass pass) {
  Clear();
  for (const StaticMesh& m : statics.meshes()) {
    if (!InPass(m, pass) || !frustum.Sees(m.bounds)) continue;
    const bool shadows = pass == DrawPass::Shadows;
    // In the shadow pass each item gets order 0 and no material, so mesh alone decides the
    // grouping.
    items_.push_back({shadows ? 0 : m.order, shadows ? nullptr : &m.look, MeshShape::Count, m.slot,
                      &kIdentity, &m});
  }
  for (size_t i = 0; i < renderers.size(); ++i) {
    MeshRenderer& r = *renderers[i];
    if (!InPass(r, pass)) continue;
    const MeshRenderer::Placement& placed = r.placement();
    if (!frustum.Sees(placed.bounds)) continue;
    const Material* material = pass == DrawPass::Shadows ? nullptr : r.sharedMaterial.get();
    items_.push_back({material ? material->order() : 0, material, r.mesh, static_cast<uint32_t>(i),
                      &placed.matrix, nullptr});
  }
  // The last key makes ties follow the scene's order, so the result does not depend on how the
  // sort treats equals.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    return std::tie(a.materialOrder, a.mesh, a.order) < std::tie(b.materialOrder, b.mesh, b.order);
  });
  for (const Item& item : items_) {
    // Materials are compared by pointer, so two with equal order may split batches but cannot mix.
    // Two cubes, a sphere and a merged mesh of one material give (first 0, count 2), (2, 1) and
    // (3, 1).
    if (item.merged || batches_.empty() || batches_.back().material != item.material ||
        batches_.back().mesh != item.mesh || batches_.back().merged) {
      batches_.push_back(
          {item.mesh, item.material, static_cast<uint32_t>(matrices_.size()), 0, item.merged});
    }
    ++batches_.back().count;
    matrices_.push_back(*item.matrix);
  }
}
