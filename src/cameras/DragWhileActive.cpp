/*
 * Mirrors this component's enabled state into canDrag of the CameraMouseDrag beside it, through
 * the enable and disable callbacks.
 */
#include "cameras/DragWhileActive.h"

#include "cameras/CameraMouseDrag.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"

namespace {

const ComponentRegistration<DragWhileActive> registration(
    "DragWhileActive",
    "Lets the orbit camera on the same object be dragged only while that object is active.",
    [](auto&) {});

}  // namespace

void DragWhileActive::OnEnable() {
  Allow(true);
}

void DragWhileActive::OnDisable() {
  Allow(false);
}

void DragWhileActive::Allow(bool allowed) {
  // An object with no orbit camera is left as it is.
  if (auto* orbit = sceneObject().GetComponent<CameraMouseDrag>()) orbit->canDrag = allowed;
}
