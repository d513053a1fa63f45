#pragma once

#include <cstdint>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

// "How to park": a panel that tells the bay's rule, the controls of the scheme the player drives
// with (keys and pad, or the on-screen wheel, arrow buttons or tilt) and the cameras. A modal
// panel: game time stands still while it is open (ModalPanels). Opened while driving it also
// holds the engine sound until it closes; opened over another panel it leaves the sound as it is.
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
  void HoldEngineSound(bool held);

  bool heldTheSound_ = false;
};
