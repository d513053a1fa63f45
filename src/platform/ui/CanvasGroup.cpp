/*
 * Registers CanvasGroup under its name, with its opacity and its two pointer switches as fields.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/engine/ComponentRegistry.h"

namespace {

const ComponentRegistration<CanvasGroup> registration("CanvasGroup", [](auto& type) {
  type.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
});

}  // namespace
