#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

// Shows exactly the level the player chose under "LevelID", at creation, so that no other level
// runs a single hook of its own before the scene starts.
class LevelLoader : public Component {
 public:
  std::vector<Ref<SceneObject>> Levels;  // element i is the level with index i

  void Awake() override;
};
