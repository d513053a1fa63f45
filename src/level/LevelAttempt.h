#pragma once

#include "platform/engine/Ref.h"

class Engine;
class ParkingManager;

// Whether the level's attempt is over (scored or failed), for the screens and labels that must
// stop with it. A scene without a parking manager never ends an attempt.
class LevelAttempt {
 public:
  // The parking manager on the object tagged "Manager", when there is one.
  void Bind(const Engine& engine);
  bool over() const;

 private:
  Ref<ParkingManager> manager_;
  bool bound_ = false;
};
