#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "transitions/FadeDirection.h"

// The screen fade and fade-then-load of the game manager, as a component of its own for scenes
// that have no game manager.
class Fortest : public Component {
 public:
  using FadeDirection = ::FadeDirection;

  Ref<Image> fadeOutUIImage;
  float fadeSpeed = 0.8f;
  float RotationSpeed = 20.0f;
  bool ismainmenu = false;
  bool loadingison = false;
  Ref<SceneObject> loadingpage;
  std::vector<Ref<SceneObject>> whele;
  Ref<Slider> slider;

  void OnEnable() override;
  void Update() override;

  // Returned unstarted: the caller starts it on this component.
  Routine FadeAndLoadScene(FadeDirection fadeDirection, std::string sceneToLoad);
  void LoadLevel(FadeDirection fadeDirection, std::string sceneToLoad);
  void testfade();

 private:
  Routine Fade(FadeDirection fadeDirection);
  Routine LoadAsynchronously(FadeDirection fadeDirection, std::string sceneToLoad);
};
