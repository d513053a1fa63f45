#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Selectable.h"

// Put on a panel: where the keyboard and gamepad focus starts when the panel becomes the top-most
// one (its `firstSelected` is reachable), and which button "back" presses while it is. Gamepad B
// always is back; Escape only with `escapeIsBack`, because in levels Escape pauses the game and
// in the garage it leaves it.
class FocusScope : public Component {
 public:
  Ref<Selectable> firstSelected;
  Ref<Button> backButton;
  bool escapeIsBack = false;
};
