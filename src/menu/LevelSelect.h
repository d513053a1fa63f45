#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

class LevelTile;

// The level list, in the garage and in a level's pause menu: locks, stars and best times from
// the save, and a level chosen in two steps (pick, then confirm). The chosen level reaches the
// level scene through "LevelID".
class LevelSelect : public Component {
 public:
  std::vector<Ref<SceneObject>> Locks;
  int32_t temp = 0;
  Ref<SceneObject> currentMenu;
  Ref<SceneObject> nextMenu;
  std::vector<Ref<SceneObject>> star1Level;
  std::vector<Ref<SceneObject>> star2Level;
  std::vector<Ref<SceneObject>> star3Level;
  std::vector<Ref<Text>> bestTime;
  Ref<SceneObject> selectDialog;
  Ref<SceneObject> loading;
  bool inGarage = false;
  std::string levelName = "Game";
  int32_t tempID = 0;

  void Start() override;

  void SelectLevel(int32_t id);
  void SelectLevelNow();

  // A tile of the list puts its lock, stars and best-time label in the lists at its level index.
  void Place(const LevelTile& tile);

  // "No record", or the best time left on the level's clock: "00: 01 : 05".
  static std::string BestTimeLabel(float minutes, float seconds);

 private:
  Routine LoadYourAsyncScene();
  void ShowStars(int32_t level) const;
};
