#pragma once

#include <cstdint>

// The player's wall clock: what the calendar and the reminders go by. Tests set their own.
class WallClock {
 public:
  virtual ~WallClock() = default;
  // Seconds since 1970-01-01 UTC.
  virtual int64_t Now() const = 0;
  // The local calendar day of `seconds` (days since 1970-01-01 in the player's time zone).
  virtual int32_t LocalDay(int64_t seconds) const = 0;

  // The machine's clock and time zone.
  static const WallClock& System();
};
