#pragma once

#include <cstdint>

#include "platform/engine/WallClock.h"

// A wall clock the test sets, in a time zone `utcOffset` seconds east of UTC.
class SetClock : public WallClock {
 public:
  static constexpr int64_t kDay = 86400;

  int64_t now = 1'700'000'000;  // a Tuesday
  int64_t utcOffset = 0;

  int64_t Now() const override { return now; }
  int32_t LocalDay(int64_t seconds) const override {
    const int64_t local = seconds + utcOffset;
    return static_cast<int32_t>((local - ((local % kDay) + kDay) % kDay) / kDay);
  }
};
