#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Selectable.h"

// Put on a panel (or a whole menu canvas): keys and the gamepad navigate the UI only while a scope
// is active and reachable. The focus starts at `firstSelected` when the panel becomes the
// top-most scope (its `firstSelected`, else its `backButton`, is reachable; a scope naming
// neither counts while it is active), and "back" presses its `backButton` while it is. Gamepad B
// always is back; Escape only with `escapeIsBack`, because in levels Escape pauses the game and
// in the garage it leaves it.
class FocusScope : public Component {
 public:
  Ref<Selectable> firstSelected;
  Ref<Button> backButton;
  bool escapeIsBack = false;
};
