/*
 * Reads the machine's clock in whole seconds and numbers local days by adding the time zone's
 * offset at that moment before dividing by the length of a day.
 */
#include "platform/engine/WallClock.h"

#include <chrono>
#include <ctime>

namespace {

constexpr int64_t kSecondsPerDay = 86400;

class SystemClock final : public WallClock {
 public:
  int64_t Now() const override {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
  int32_t LocalDay(int64_t seconds) const override {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    const int64_t localSeconds = seconds + local.tm_gmtoff;
    // Floor division, so that times before 1970 still fall on the right day.
    int64_t day = localSeconds / kSecondsPerDay;
    // Division truncates toward zero: for -3600 it gives day 0 with remainder -3600, and this step
    // makes it day -1.
    if (localSeconds % kSecondsPerDay < 0) --day;
    return static_cast<int32_t>(day);
  }
};

}  // namespace

const WallClock& WallClock::System() {
  static const SystemClock clock;
  return clock;
}
