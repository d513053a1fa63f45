/*
 * Keeps one list of enabled lights for the whole process, in the order they were enabled, and
 * finds the current engine's main light by walking it from the front.
 */
#include "platform/render/Light.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace {

std::vector<Light*>& live() {
  static std::vector<Light*> lights;
  return lights;
}

}  // namespace

void Light::OnEnable() {
  live().push_back(this);
}

void Light::OnDisable() {
  std::erase(live(), this);
}

Light* Light::main() {
  Engine* engine = Engine::Current();
  for (Light* light : live()) {
    // Lights of every engine share the list, so those of other worlds are skipped.
    if (light->sceneObject().world() == engine) return light;
  }
  return nullptr;
}

namespace {

const ComponentRegistration<Light> registration("Light", [](auto& type) {
  type.Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("shadows", &Light::shadows)
      .Field("skyColor", &Light::skyColor)
      .Field("groundColor", &Light::groundColor);
});

}  // namespace
