#pragma once

#include <string>

#include "level/LevelAttempt.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

class InputSystem;

// The in-level menu: pause and resume through the time scale, the in-level fuel shop, retry,
// next level, and the ways out of the level with a loading message or screen. It owns when play
// pauses by itself: Escape or pad Start, and the player leaving the window (focus lost, page
// hidden) while the level is in play.
class PauseMen : public Component {
 public:
  Ref<SceneObject> PauseMenu;
  Ref<SceneObject> mobileControlls;
  Ref<Text> LoadingText;
  Ref<SceneObject> loading;
  Ref<SceneObject> levels;
  std::string garageName = "Garage";
  Ref<AudioSource> enginecaraudio;
  Ref<SceneObject> FuelPanel;

  void Awake() override;
  void Start() override;
  void Update() override;

  void Pause();
  void Resume();
  void Retry();
  void Restart();
  void FuelShop();
  void ResumeFuelShop();
  void Gomainmenu(std::string mainmenu);
  void NextLevel(std::string mainmenu);
  void Exit();
  void SetTrue(SceneObject* target);
  void SetFalse(SceneObject* target);

 private:
  Routine Reload(std::string scene);
  bool PauseKeyAllowed() const;
  bool PauseAllowed() const;
  bool MobileControls() const;
  void PauseEngineSound(bool paused);

  LevelAttempt attempt_;
};
