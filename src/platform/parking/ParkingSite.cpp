/*
 * Finds the parking site on an object and hands it out only while its component lives.
 */
#include "platform/parking/ParkingSite.h"

#include "platform/engine/ComponentCast.h"
#include "platform/engine/Engine.h"

void ParkingSiteRef::Bind(SceneObject* object) {
  // Cleared first, so a bind that finds nothing leaves the reference empty.
  component_ = nullptr;
  site_ = nullptr;
  if (!object) return;
  for (size_t i = 0; i < object->componentCount(); ++i) {
    Component* c = object->component(i);
    if (auto* site = ComponentCast<ParkingSite>(c); site && !c->destroyPending()) {
      component_ = c;
      site_ = site;
      return;
    }
  }
}

void ParkingSiteRef::BindByTag(const Engine& engine) {
  Bind(engine.FindWithTag("Manager"));
}

ParkingSite* ParkingSiteRef::get() const {
  // `site_` is a plain pointer, so the component has to vouch for it.
  return component() ? site_ : nullptr;
}

Component* ParkingSiteRef::component() const {
  Component* c = component_.get();
  return c && !c->destroyPending() ? c : nullptr;
}
