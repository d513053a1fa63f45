/*
 * Ties each scope's enabled time to its presence in the world's UiSystem: enabling adds the scope,
 * disabling removes it, and the component itself holds only the settings registered below.
 */
#include "platform/ui/FocusScope.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiSystem.h"

// An object outside a world has no UI system to join, so nothing happens then. OnDisable makes the
// same check.
void FocusScope::OnEnable() {
  if (Engine* world = sceneObject().world()) world->GetOrAddSubsystem<UiSystem>().Add(this);
}

void FocusScope::OnDisable() {
  if (Engine* world = sceneObject().world()) world->GetOrAddSubsystem<UiSystem>().Remove(this);
}

namespace {

const ComponentRegistration<FocusScope> registration(
    "FocusScope",
    "Put on a panel: keys and the pad navigate it, starting at firstSelected, and \"back\" presses "
    "its back button.",
    [](auto& type) {
      type.Field("firstSelected", &FocusScope::firstSelected,
                 "The widget that takes the focus when the panel comes on top.")
          .Field("backButton", &FocusScope::backButton,
                 "The button \"back\" (Escape, pad Start, pad B) presses.")
          .Field("modal", &FocusScope::modal,
                 "A panel over the screen below it (game time holds while it is open); off for a "
                 "menu that is the screen itself.");
    });

}  // namespace
