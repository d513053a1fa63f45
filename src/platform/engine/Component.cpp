/*
 * Links a component to the engine: enabling goes through reconciliation, routines go to the
 * engine's scheduler, and the class number is worked out on first need.
 */
#include "platform/engine/Component.h"

#include <typeinfo>

#include "platform/engine/ComponentCast.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

Component::~Component() = default;

Transform& Component::transform() const {
  return owner_->transform();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without an owner in a world only the flag changes; ReconcileTree reads it once the object is
  // attached.
  if (owner_ && owner_->world()) owner_->world()->ReconcileComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return Engine::Get().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  Engine::Get().routines().Stop(handle);
}

void Component::StopAllRoutines() {
  Engine::Get().routines().StopAllOwnedBy(this);
}

uint32_t Component::AssignClassId() const {
  // During a constructor typeid names the class being constructed, and the cache would keep that
  // number.
  classId_ = component_class::IdOf(typeid(*this));
  return classId_;
}

std::string_view Component::typeName() const {
  return type_ ? std::string_view(type_->name) : std::string_view("Component");
}
