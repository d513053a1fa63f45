#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"

// A level's name and its one-line hint, shown on the HUD as the level starts and taken away a
// few seconds later, or as soon as the car sets off (a driver on the move needs the view of the
// lot it covers) or the game is paused. It sits on the level's own object, so only the level being
// played shows it.
class LevelIntro : public Component {
 public:
  std::string title;
  std::string hint;
  Ref<SceneObject> panel;  // the HUD's intro panel, shown while the intro lasts
  Ref<Text> titleText;
  Ref<Text> hintText;
  float showSeconds = 6.0f;   // of game time: a paused game keeps it up
  Ref<SceneObject> car;       // empty: the object tagged "Player"
  float setOffMetres = 2.0f;  // how far the car drives before the intro goes

  void Start() override;

 private:
  Routine HideLater();
  bool CarSetOff() const;

  glm::vec3 carStart_{0.0f};
};
