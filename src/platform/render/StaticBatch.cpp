/*
 * Joins renderers that share a look and a floor cell into world-space meshes, and gathers the
 * shadow casters of each cell into a shadow mesh. Merge builds everything from renderers that
 * Place has already handled. Split later sorts a list of renderers into still merged and loose,
 * and rebuilds the meshes that lost members. Both rely on the mark in each renderer, which records
 * its mesh's slot and id and the look it was merged with. A renderer that drops out returns only
 * through another Merge.
 */
#include "platform/render/StaticBatch.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/engine/SceneObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace {

// Every merged mesh ever built gets its own id, so a stale mark never matches a new mesh.
uint64_t NextId() {
  // Counts from 1, since id 0 stands for a renderer drawn on its own and for an empty mesh.
  static uint64_t last = 0;
  return ++last;
}

// Looks at the ancestors too, because a body on a parent moves its children along.
bool CarriedByABody(const SceneObject& object) {
  for (const SceneObject* at = &object; at; at = at->parent()) {
    if (at->GetComponent<Rigidbody>()) return true;
  }
  return false;
}

glm::ivec2 CellOf(const Bounds& bounds) {
  const glm::vec3 centre = (bounds.low + bounds.high) * 0.5f;
  // Cells centred on the origin, where scenes put the middle of what they show.
  const glm::vec2 at = glm::vec2(centre.x, centre.z) / StaticBatch::kCellMetres + 0.5f;
  // A plain cast rounds towards zero and would join cells -1 and 0: -0.2 must give -1, not 0. The
  // world's z becomes the cell's y.
  return {static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y))};
}

bool MayMerge(const MeshRenderer& renderer) {
  return renderer.mesh < MeshShape::Count && !CarriedByABody(renderer.sceneObject());
}

// What one merged mesh shares: the pass, the picture, the light and the see-through of its
// materials, and its cell. Names, not addresses, so the meshes come out the same every run.
auto KeyOf(const MeshRenderer& renderer) {
  // Needs a material and a current placement. Alpha is part of the key because a merged mesh has
  // one alpha, while the red, green and blue of its members go into the vertices.
  const Material& m = *renderer.sharedMaterial;
  const glm::ivec2 cell = CellOf(renderer.placement().bounds);
  return std::make_tuple(DrawBatches::PassOf(&m),
                         m.texture ? std::string_view(m.texture->name) : "", m.unlit, m.color().a,
                         cell.x, cell.y);
}

// Gathers what makes merged geometry out of date when it changes. The id and slot stay 0 for the
// caller to fill in.
MeshRenderer::MergedAs LookOf(const MeshRenderer& r) {
  const Material& m = *r.sharedMaterial;
  return {0,
          0,
          r.transform().worldMovedAt(),
          r.mesh,
          r.castShadows,
          &m,
          m.color(),
          m.tiling,
          m.texture.get(),
          m.unlit,
          DrawBatches::PassOf(&m)};
}

}  // namespace

void StaticBatch::Clear() {
  // The marks in the renderers stay behind, but StillMerged turns them down: their slot is out of
  // range or holds another id.
  meshes_.clear();
}

void StaticBatch::Merge(const std::vector<MeshRenderer*>& placed) {
  Clear();
  members_.clear();
  for (MeshRenderer* renderer : placed) {
    if (MayMerge(*renderer)) members_.push_back(renderer);
  }
  // Has to come before the sort, as KeyOf dereferences the material.
  for (MeshRenderer* renderer : members_) renderer->material();  // the white default, if none
  // Stable: the renderers of one mesh keep the frame's order, as instanced draws do.
  std::stable_sort(members_.begin(), members_.end(),
                   [](MeshRenderer* a, MeshRenderer* b) { return KeyOf(*a) < KeyOf(*b); });
  std::vector<MeshRenderer*> group;
  // Equal keys are neighbours after the sort, so each mesh is one run from first up to, but not
  // including, end.
  for (size_t first = 0; first < members_.size();) {
    size_t end = first + 1;
    while (end < members_.size() && KeyOf(*members_[end]) == KeyOf(*members_[first])) ++end;
    group.assign(members_.begin() + static_cast<std::ptrdiff_t>(first),
                 members_.begin() + static_cast<std::ptrdiff_t>(end));
    StaticMesh& mesh = meshes_.emplace_back();
    // Marks find their mesh by this index, so a mesh that Split empties keeps its place and gets
    // id 0.
    mesh.slot = static_cast<uint32_t>(meshes_.size() - 1);
    const Material& look = *group.front()->sharedMaterial;
    mesh.pass = DrawBatches::PassOf(&look);
    mesh.look.texture = look.texture;
    mesh.look.unlit = look.unlit;
    mesh.look.transparent = look.transparent;
    mesh.look.additive = look.additive;
    // White, because the members' colours are baked into the vertices and would otherwise be
    // applied twice.
    mesh.look.setColor({1.0f, 1.0f, 1.0f, look.color().a});
    mesh.order = look.order();
    for (const MeshRenderer* r : group)
      mesh.order = std::min(mesh.order, r->sharedMaterial->order());
    mesh.cell = CellOf(group.front()->placement().bounds);
    Build(mesh, group);
    first = end;
  }
  // The count is taken before the loop, which appends shadow meshes to the same container.
  for (size_t i = 0, materials = meshes_.size(); i < materials; ++i) {
    if (meshes_[i].pass != DrawPass::Solid || meshes_[i].casterIndices == 0) continue;
    const glm::ivec2 cell = meshes_[i].cell;
    if (!ShadowMeshOf(cell)) {
      StaticMesh& shadow = meshes_.emplace_back();
      shadow.slot = static_cast<uint32_t>(meshes_.size() - 1);
      shadow.pass = DrawPass::Shadows;
      shadow.cell = cell;
    }
  }
  BuildShadows();
}

StaticMesh* StaticBatch::ShadowMeshOf(glm::ivec2 cell) {
  for (StaticMesh& mesh : meshes_) {
    if (mesh.pass == DrawPass::Shadows && mesh.cell == cell) return &mesh;
  }
  return nullptr;
}

// Rebuilds the shadow meshes from the front part of each solid mesh. This works because Build puts
// casters first: the first casterIndices indices refer only to the first casterVertices vertices.
void StaticBatch::BuildShadows() {
  for (StaticMesh& shadow : meshes_) {
    if (shadow.pass != DrawPass::Shadows) continue;
    shadow.data.vertices.clear();
    shadow.data.indices.clear();
  }
  for (const StaticMesh& mesh : meshes_) {
    if (mesh.pass != DrawPass::Solid || mesh.casterIndices == 0) continue;
    // Merge made a shadow mesh for each cell with casters, and Split can only take casters away,
    // so the pointer is not null here.
    StaticMesh& shadow = *ShadowMeshOf(mesh.cell);
    // The first mesh of the cell starts the box afresh, or a rebuild would keep the old extent.
    // The box also covers members that cast no shadow.
    if (shadow.data.indices.empty()) shadow.bounds = mesh.bounds;
    shadow.bounds.low = glm::min(shadow.bounds.low, mesh.bounds.low);
    shadow.bounds.high = glm::max(shadow.bounds.high, mesh.bounds.high);
    const auto base = static_cast<uint32_t>(shadow.data.vertices.size());
    shadow.data.vertices.insert(shadow.data.vertices.end(), mesh.data.vertices.begin(),
                                mesh.data.vertices.begin() + mesh.casterVertices);
    for (uint32_t i = 0; i < mesh.casterIndices; ++i) {
      // Indices shift by the vertices already there: after 24 of them, index 5 becomes 29.
      shadow.data.indices.push_back(base + mesh.data.indices[i]);
    }
  }
  for (StaticMesh& shadow : meshes_) {
    if (shadow.pass != DrawPass::Shadows) continue;
    shadow.casterIndices = static_cast<uint32_t>(shadow.data.indices.size());
    shadow.id = shadow.data.indices.empty() ? 0 : NextId();
  }
}

bool StaticBatch::StillMerged(const MeshRenderer& r) const {
  const MeshRenderer::MergedAs& as = r.mergedAs_;
  // The slot is checked before it is used as an index, since a later Merge may have left fewer
  // meshes.
  if (as.id == 0 || as.slot >= meshes_.size() || meshes_[as.slot].id != as.id) return false;
  if (!r.sharedMaterial) return false;  // a script took the material away
  MeshRenderer::MergedAs now = LookOf(r);
  // With the mark's own id and slot copied in, the comparison below is about the look alone.
  now.id = as.id;
  now.slot = as.slot;
  return now == as;
}

void StaticBatch::Split(const std::vector<MeshRenderer*>& placed,
                        std::vector<MeshRenderer*>& loose) {
  loose.clear();
  kept_.clear();
  present_.assign(meshes_.size(), 0);
  for (MeshRenderer* renderer : placed) {
    if (StillMerged(*renderer)) {
      ++present_[renderer->mergedAs_.slot];
      kept_.push_back(renderer);
    } else {
      // Clearing the id keeps the renderer loose even if it later returns to its old look, because
      // its geometry is gone from the mesh.
      renderer->mergedAs_.id = 0;  // left for good
      loose.push_back(renderer);
    }
  }
  bool rebuilt = false;
  for (StaticMesh& mesh : meshes_) {
    // Fewer present than members means that some renderer changed or is no longer in the list. If
    // 10 were merged and 9 are counted, the mesh is built again from those 9. Shadow meshes have
    // no members of their own and follow below.
    if (mesh.pass == DrawPass::Shadows || present_[mesh.slot] == mesh.members) continue;
    rebuilt = true;
    members_.clear();
    for (MeshRenderer* renderer : kept_) {
      if (renderer->mergedAs_.slot == mesh.slot) members_.push_back(renderer);
    }
    Build(mesh, members_);
  }
  if (rebuilt) BuildShadows();
}

// Fills the mesh from its members and marks each with the new id, so the members that Split kept
// still match after a rebuild. Without members it ends up with no geometry and id 0.
void StaticBatch::Build(StaticMesh& mesh, const std::vector<MeshRenderer*>& members) {
  mesh.data.vertices.clear();
  mesh.data.indices.clear();
  mesh.members = static_cast<uint32_t>(members.size());
  mesh.id = members.empty() ? 0 : NextId();
  if (!members.empty()) mesh.bounds = members.front()->placement().bounds;
  const auto append = [&](const MeshRenderer& r) {
    const glm::mat4& matrix = r.placement().matrix;
    const Material& material = *r.sharedMaterial;
    const glm::vec4 color(material.color().r, material.color().g, material.color().b, 1.0f);
    const MeshData& shape = MeshData::Of(r.mesh);
    const auto base = static_cast<uint32_t>(mesh.data.vertices.size());
    for (MeshData::Vertex v : shape.vertices) {
      // As the scene shader carries and paints an instance's vertex, so the pixels stay the same.
      v.position = glm::vec3(matrix * glm::vec4(v.position, 1.0f));
      v.normal = glm::mat3(matrix) * v.normal;
      v.uv *= material.tiling;
      // The vertex's alpha is a blend weight: 0 takes the material's colour and 1 keeps the
      // vertex's own. The result has alpha 1, as the see-through is in the mesh's material.
      v.color = glm::mix(color, glm::vec4(glm::vec3(v.color), 1.0f), v.color.a);
      mesh.data.vertices.push_back(v);
    }
    for (const uint32_t index : shape.indices) mesh.data.indices.push_back(base + index);
    mesh.bounds.low = glm::min(mesh.bounds.low, r.placement().bounds.low);
    mesh.bounds.high = glm::max(mesh.bounds.high, r.placement().bounds.high);
  };
  // Casters go in first, so that the counts taken after the first pass mark off a front part that
  // BuildShadows can copy whole.
  for (const bool casters : {true, false}) {
    for (MeshRenderer* r : members) {
      if (r->castShadows != casters) continue;
      append(*r);
      r->mergedAs_ = LookOf(*r);
      r->mergedAs_.id = mesh.id;
      r->mergedAs_.slot = mesh.slot;
    }
    if (casters) {
      mesh.casterIndices = static_cast<uint32_t>(mesh.data.indices.size());
      mesh.casterVertices = static_cast<uint32_t>(mesh.data.vertices.size());
    }
  }
}
