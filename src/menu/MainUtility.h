#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The garage's start-up: the screen size, one experience level per visit and its bar; and the
// small actions of the garage's buttons.
class MainUtility : public Component {
 public:
  Ref<SceneObject> Loading;
  Ref<SceneObject> exitMenu;
  Ref<SceneObject> getfreeCoins;
  int32_t startingScore = 1400;
  int32_t xx = 1280;
  int32_t yy = 720;
  std::string levelName = "Day_Scene";
  Ref<Image> sliderLevelxp;
  Ref<Text> textLevelxp;
  Ref<Text> levelUp;

  void Awake() override;
  void Update() override;

  void StartGame();
  void LoadLevel(std::string name);
  void Exit();
  void ExitButton();
  void ShowVideoAds();
  void SetTrue(SceneObject* target);
  void SetFalse(SceneObject* target);
  void ToggleObject(SceneObject* target);
  void OpenURL(std::string link);
  void levelxp();
  // The settings' "Reset progress", once confirmed: the garage opens again as at the first
  // start, with a copy of the old save kept beside the new one.
  void ResetProgress();

 private:
  static void WipeSave();
  void ShowExperience() const;
  void DeveloperShortcuts() const;
};
