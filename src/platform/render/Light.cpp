/*
 * Keeps one process-wide list of enabled lights, which the enable and disable hooks maintain and
 * the main-light lookup searches for the current engine.
 */
#include "platform/render/Light.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace {

// Built on the first call, so it does not depend on the initialisation order of statics in other
// files.
std::vector<Light*>& live() {
  static std::vector<Light*> lights;
  return lights;
}

}  // namespace

void Light::OnEnable() {
  // Re-enabling appends at the back: with A and B enabled, toggling A makes B the main light.
  live().push_back(this);
}

void Light::OnDisable() {
  std::erase(live(), this);
}

Light* Light::main() {
  Engine* engine = Engine::Current();
  for (Light* light : live()) {
    // The list is shared by all engines, so lights of another world are skipped.
    if (light->sceneObject().world() == engine) return light;
  }
  return nullptr;
}

namespace {

const ComponentRegistration<Light> registration(
    "Light",
    "The sun: a directional light along its object's forward, with shadows, and the ambient light "
    "of sky and ground.",
    [](auto& type) {
      type.Field("color", &Light::color, "The sunlight's colour.")
          .Field("intensity", &Light::intensity, "The sunlight's strength.")
          .Field("shadows", &Light::shadows, "Whether the sun casts shadows.")
          .Field("skyColor", &Light::skyColor, "Ambient light from above.")
          .Field("groundColor", &Light::groundColor, "Ambient light from below.");
    });

}  // namespace
