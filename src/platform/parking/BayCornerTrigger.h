#pragma once

#include "platform/parking/BayTrigger.h"

// A corner of a parking bay: corner `tNum` 1 to 4 sets `t0` to `t3` while the car's body (a
// collider tagged "Player") or its trailer's ("Trailer") is inside. Any other number sets nothing.
class BayCornerTrigger : public BayTrigger {
 public:
  int32_t tNum = 0;

 protected:
  std::optional<BayFlag> flag() const override;
  bool Watches(const Collider& other) const override;
};
