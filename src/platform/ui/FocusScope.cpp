/*
 * Registers `FocusScope` with the component registry during static initialisation, under the field
 * names given here.
 */
#include "platform/ui/FocusScope.h"

#include "platform/engine/ComponentRegistry.h"

namespace {

const ComponentRegistration<FocusScope> registration("FocusScope", [](auto& type) {
  type.Field("firstSelected", &FocusScope::firstSelected)
      .Field("backButton", &FocusScope::backButton)
      .Field("escapeIsBack", &FocusScope::escapeIsBack);
});

}  // namespace
