#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Selectable.h"

// Put on a panel (or a whole menu canvas): keys and the gamepad navigate the UI only while a scope
// is active and reachable. The focus starts at `firstSelected` when the panel becomes the
// top-most scope (its `firstSelected`, else its `backButton`, is reachable; a scope naming
// neither counts while it is active), and "back" (Escape, pad Start or pad B) presses its
// `backButton` while it is. A `modal` scope is a panel over the screen below it
// (UiSystem::ModalScopes lists the open ones); a menu that is the screen itself is not.
class FocusScope : public Component {
 public:
  Ref<Selectable> firstSelected;
  Ref<Button> backButton;
  bool modal = true;

  void OnEnable() override;
  void OnDisable() override;
};
