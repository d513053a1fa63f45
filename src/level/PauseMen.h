#pragma once

#include <string>

#include "level/LevelAttempt.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

class InputSystem;

// The in-level menu: pause and resume, the in-level fuel shop, retry, next level, and the ways out
// of the level with a loading message or screen. It owns when play may pause (not over the
// finish or failure screen, an advert or a scene on its way) and pauses by itself when the player
// leaves the window (focus lost, page hidden) with no panel open. Escape and pad Start reach
// `Pause` through the scene's ModalPanels, which also holds game time while a panel is open.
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
  static bool PanelOpen();
  bool PauseAllowed() const;
  bool MobileControls() const;
  void PauseEngineSound(bool paused);

  LevelAttempt attempt_;
};
