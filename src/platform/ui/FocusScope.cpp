#include "platform/ui/FocusScope.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiSystem.h"

void FocusScope::OnEnable() {
  if (Engine* world = sceneObject().world()) world->GetOrAddSubsystem<UiSystem>().Add(this);
}

void FocusScope::OnDisable() {
  if (Engine* world = sceneObject().world()) world->GetOrAddSubsystem<UiSystem>().Remove(this);
}

namespace {

const ComponentRegistration<FocusScope> registration("FocusScope", [](auto& type) {
  type.Field("firstSelected", &FocusScope::firstSelected)
      .Field("backButton", &FocusScope::backButton)
      .Field("modal", &FocusScope::modal);
});

}  // namespace
