#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

// Menu buttons that show, hide or toggle objects and load scenes, at once or behind a loading
// screen.
class PhoneMenu : public Component {
 public:
  Ref<SceneObject> loading;

  void SetTrue(SceneObject* target);
  void SetFalse(SceneObject* target);
  // Looks at the target's own flag, not at its parents.
  void ToggleObject(SceneObject* target);
  void LoadLevel(std::string name);
  void GoMainMenu(std::string sceneToLoad);

 private:
  Routine LoadAsyncMainMenuScene(std::string sceneToLoad);
};
