#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"

namespace {

std::vector<MeshRenderer*>& live() {
  static std::vector<MeshRenderer*> renderers;
  return renderers;
}

}  // namespace

Material& MeshRenderer::material() {
  if (!sharedMaterial) sharedMaterial = Material::Named(sceneObject().path());
  return *sharedMaterial;
}

void MeshRenderer::OnEnable() {
  live().push_back(this);
}

void MeshRenderer::OnDisable() {
  std::erase(live(), this);
}

const std::vector<MeshRenderer*>& MeshRenderer::all() {
  return live();
}

namespace {

const ComponentRegistration<MeshRenderer> registration("MeshRenderer", [](auto& type) {
  type.Field("mesh", &MeshRenderer::mesh)
      .Field("material", &MeshRenderer::sharedMaterial)
      .Field("castShadows", &MeshRenderer::castShadows);
});

}  // namespace
