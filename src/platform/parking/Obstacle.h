#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/parking/ParkingSite.h"

// Something the car must not hit. A hit by the car (an object tagged "Player") counts once per
// cool-down of 3 s: it raises the collision count and "TotalCollisions", sounds the alarm and
// shows the count; at the level's collision limit the level fails.
class Obstacle : public Component {
 public:
  void Start() override;
  void OnCollisionEnter(Collision& collision) override;

 protected:
  struct FailureRule {
    int32_t limit;         // the count at which the level fails
    bool ordinaryFailure;  // also offers an interstitial and saves the fuel
  };
  virtual FailureRule failureRule(const ParkingSite& site) const;
  virtual void OnCountedHit() {}

 private:
  void Count(ParkingSite& site);
  void FailLevel(ParkingSite& site, bool ordinaryFailure);

  ParkingSiteRef site_;
  float coolDownEnd_ = 0.0f;
  bool hitBefore_ = false;
};
