#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

// Cycles through the cameras of its list, one active at a time, and remembers the player's
// choice in the store so that the next level starts with the same view.
class CameraSwitcher : public Component {
 public:
  std::vector<Ref<SceneObject>> cameras;
  bool canSwitch = true;  // camera changes are allowed

  // Makes the next camera the only active one, after the last the first; nothing while changes
  // are not allowed.
  void NextCam();
  size_t current() const { return current_; }

  void Start() override;

 private:
  size_t StoredChoice() const;
  void Activate(size_t index);

  size_t current_ = 0;
};
