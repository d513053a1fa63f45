#pragma once

#include <cstdint>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

// "How to park": a panel that tells the bay's rule, the controls of the scheme the player drives
// with (keys and pad, or the on-screen wheel, arrow buttons or tilt) and the cameras. Opened
// while the game runs it holds it as the pause menu does and lets it run again when it closes;
// opened over the pause menu it leaves the game paused.
class HowToPark : public Component {
 public:
  Ref<SceneObject> panel;
  Ref<Text> controlsText;
  Ref<Text> camerasText;
  // The controls' illustration of each scheme; the one of the scheme in use is shown.
  Ref<SceneObject> keysPicture;
  Ref<SceneObject> wheelPicture;
  Ref<SceneObject> arrowsPicture;
  Ref<SceneObject> tiltPicture;
  Ref<AudioSource> engineSound;

  void Open();
  void Close();

  bool open() const { return panel && panel->activeSelf(); }

 private:
  enum class Scheme : uint8_t { Keys, Wheel, Arrows, Tilt };

  Scheme SchemeInUse() const;
  void ShowScheme(Scheme scheme);
  void HoldGame(bool held);

  bool heldTheGame_ = false;
};
