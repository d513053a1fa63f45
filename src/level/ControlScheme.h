#pragma once

#include <cstdint>

#include "level/InputSystem.h"
#include "level/LevelAttempt.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

// The one owner of a level's control scheme: which controls the player drives with, from the
// device and from what the player does. The on-screen controls (the steering the player chose
// under "ControlType", the pedals and the gear) show whenever the device is touch-only or the
// screen was touched last; once the player drives with the keys or the pad, with no finger on
// the screen, they give way until the next touch. The keys and the pad drive in either case.
// Until the player has touched, pressed or pushed anything, the driving input's `controllType`
// from the scene decides. It has to come before the driving input and the pause menu, which
// read the scheme at their creation.
class ControlScheme : public Component {
 public:
  Ref<InputSystem> input;     // the driving input that follows the scheme
  Ref<SceneObject> controls;  // the on-screen controls

  // The running level's scheme, or null outside a level: cheap enough to ask every frame.
  static const ControlScheme* Current() { return current_.get(); }

  void Awake() override;
  void Start() override;
  void Update() override;

  // The scheme gives the player the on-screen controls (also while a finish or failure screen
  // has put them away).
  bool onScreen() const { return scheme_ == InputType::Mobile; }
  // The on-screen controls are on the screen now.
  bool onScreenShown() const;

 private:
  InputType AtCreation();
  InputType WhilePlaying();
  static bool DrivenByKeys();

  static Ref<ControlScheme> current_;

  InputType sceneScheme_ = InputType::Keyboard;
  InputType scheme_ = InputType::Keyboard;
  uint64_t touchesSeen_ = 0;  // the latest touch's number, once it has had its effect
  LevelAttempt attempt_;
};
