/*
 * Registers the group's three fields with their descriptions; the component only holds these
 * values and has no behaviour of its own, so fading and blocking are up to the code that reads
 * them.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/engine/ComponentRegistry.h"

namespace {

const ComponentRegistration<CanvasGroup> registration(
    "CanvasGroup",
    "Fades everything below its object together and can take it out of pointer handling.",
    [](auto& type) {
      type.Field("alpha", &CanvasGroup::alpha, "Opacity of everything below, 0 to 1.")
          .Field("interactable", &CanvasGroup::interactable,
                 "Whether the widgets below take presses.")
          .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts,
                 "Whether the widgets below catch pointers.");
    });

}  // namespace
