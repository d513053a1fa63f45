#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/FocusScope.h"

// The stack of modal panels of a scene: the pause screen, the fuel shop, the level list,
// settings, dialogs, the finish and failure screens and the advert cards are its panels (every
// open modal focus scope, the one drawn on top first). It owns two rules:
// - "back" (Escape, pad Start, pad B) closes the top panel through its back button (the UI does
//   that); with no panel open it runs `onBack` (pause in a level, the quit question in the
//   garage);
// - with `holdsGameTime`, game time runs exactly while no panel is open.
// One per scene; the focus follows the top panel (FocusNavigator).
class ModalPanels : public Component {
 public:
  Event onBack;
  bool holdsGameTime = true;

  // The scene's panels, or null between scenes.
  static ModalPanels* Current();
  // The panels open now, the top one first: fresh on every call and cheap (a few scopes); the
  // list stays valid until the next call.
  const std::vector<FocusScope*>& Open();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  bool BackPressed() const;
  void ApplyGameTime(bool panelOpen);

  static Ref<ModalPanels> current_;
  std::vector<FocusScope*> open_;
  Ref<FocusScope> top_;  // as of the last LateUpdate
};
