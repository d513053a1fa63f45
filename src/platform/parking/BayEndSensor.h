#pragma once

#include <array>

#include "platform/parking/BayTrigger.h"

enum class BayEnd { Front, Back };

template <>
struct EnumNames<BayEnd> {
  static constexpr std::array names{"Front", "Back"};
};

// An end of a parking bay: the front sensor sets `tFront` while the car's front collider (tagged
// "Front") is inside, the back sensor `tBack` for its back collider ("Back"). Together they tell
// that the car reaches both ends and faces the right way.
class BayEndSensor : public BayTrigger {
 public:
  BayEnd kind = BayEnd::Front;

 protected:
  std::optional<BayFlag> flag() const override;
  bool Watches(const Collider& other) const override;
};
