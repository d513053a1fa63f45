/*
 * Keeps one list of the enabled renderers and works out the world matrix and bounding box each is
 * drawn with. OnEnable and OnDisable add and remove the renderer, and all() hands the list out.
 * Place() stores its result in the renderer, and placement() returns that stored value, so it is
 * current only after Place() has run.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <array>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

std::vector<MeshRenderer*>& live() {
  static std::vector<MeshRenderer*> renderers;
  return renderers;
}

}  // namespace

Material& MeshRenderer::material() {
  // The result is stored in sharedMaterial, so the lookup by object path happens only while that
  // is empty.
  if (!sharedMaterial) sharedMaterial = Material::Named(sceneObject().path());
  return *sharedMaterial;
}

void MeshRenderer::OnEnable() {
  // Count differs from every drawable shape, so the next Place() cannot return early even if the
  // object has not moved.
  placedMesh_ = MeshShape::Count;  // placed afresh
  live().push_back(this);
}

namespace {

// The box around each built-in shape, in its own space.
const Bounds& ShapeBounds(MeshShape shape) {
  static const auto boxes = [] {
    std::array<Bounds, static_cast<size_t>(MeshShape::Count)> all{};
    for (size_t i = 0; i < all.size(); ++i) {
      const MeshData& data = MeshData::Of(static_cast<MeshShape>(i));
      if (data.vertices.empty()) continue;
      // Starts from a real vertex, as a zero box would stretch to the origin.
      all[i] = {data.vertices.front().position, data.vertices.front().position};
      for (const MeshData::Vertex& v : data.vertices) {
        all[i].low = glm::min(all[i].low, v.position);
        all[i].high = glm::max(all[i].high, v.position);
      }
    }
    return all;
  }();
  // The remainder keeps the index in range: Count (21) wraps to 0, the Box.
  return boxes[static_cast<size_t>(shape) % boxes.size()];
}

}  // namespace

const MeshRenderer::Placement& MeshRenderer::Place(const PhysicsWorld* physics) {
  const uint64_t moved = transform().worldMovedAt();
  // blended_ dates from the previous call, so one more placement follows after blending ends and
  // catches the final pose.
  if (!blended_ && moved == placedAt_ && mesh == placedMesh_) return placement_;
  placedAt_ = moved;
  placedMesh_ = mesh;
  blended_ = physics && PhysicsWorld::Blended(sceneObject());
  placement_.matrix =
      physics ? physics->RenderedMatrix(sceneObject()) : transform().localToWorldMatrix();
  placement_.bounds = ShapeBounds(mesh).Transformed(placement_.matrix);
  return placement_;
}

void MeshRenderer::OnDisable() {
  std::erase(live(), this);
}

const std::vector<MeshRenderer*>& MeshRenderer::all() {
  return live();
}

namespace {

const ComponentRegistration<MeshRenderer> registration(
    "MeshRenderer", "Draws one of the built-in shapes at its object with a shared material.",
    [](auto& type) {
      type.Field("mesh", &MeshRenderer::mesh, "The shape drawn.")
          .Field("material", &MeshRenderer::sharedMaterial,
                 "The shared material; changing it changes every renderer that uses it.")
          .Field("castShadows", &MeshRenderer::castShadows, "Whether the shape casts a shadow.");
    });

}  // namespace
