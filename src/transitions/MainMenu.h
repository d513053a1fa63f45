#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

// Menu buttons that leave for a scene behind a loading screen, or quit the game.
class MainMenu : public Component {
 public:
  Ref<SceneObject> Loading;

  void LoadLevel(std::string name);
  void Exit();
};
