#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

class LevelSelect;

// One level of a level list, made from one tile prefab: given its level index, it shows the
// level's number, hands its lock, stars and best-time label to the list above it, and picks its
// level when pressed. Adding a level to a list is one more tile.
class LevelTile : public Component {
 public:
  int32_t index = 0;
  Ref<Text> number;
  Ref<SceneObject> lock;
  Ref<SceneObject> star1;
  Ref<SceneObject> star2;
  Ref<SceneObject> star3;
  Ref<Text> bestTime;

  void Awake() override;

  void Select();

 private:
  LevelSelect* List() const;
};
