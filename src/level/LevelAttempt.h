#pragma once

#include "platform/engine/Ref.h"

class Engine;
class ParkingManager;

// The level's attempt as the screens see it: whether it is over (scored, failed or left), for the
// screens and labels that must stop with it, and ending it on a way out of the level. The parking
// manager owns the attempt; a scene without one never ends an attempt.
class LevelAttempt {
 public:
  // The parking manager on the object tagged "Manager", when there is one.
  void Bind(const Engine& engine);
  bool over() const;
  // A way out of the level (retry, next, another level, the garage): nothing counts for it after.
  void End();

 private:
  Ref<ParkingManager> manager_;
  bool bound_ = false;
};
