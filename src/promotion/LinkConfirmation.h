#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"

// Before a link leaves the game for the system's browser, the player is told where it leads (its
// host) and asked: Open or Cancel. A tap on the promotion or the rate button never sends the
// player out of the game unasked. It sits on an object that stays shown (the scene's canvas) and
// shows `panel`, a modal panel; a scene without one has no button that opens a link, and a link
// asked for there opens at once.
class LinkConfirmation : public Component {
 public:
  Ref<SceneObject> panel;
  Ref<Text> destination;  // "This opens <host> in your browser."

  // What the game's link buttons call: asks through the scene's LinkConfirmation.
  static void Ask(std::string url);

  // The panel's buttons.
  void Open();
  void Cancel();

 private:
  void Offer(std::string url);

  std::string link_;
};
