#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Float-to-int conversions that cannot overflow: out-of-range values saturate, NaN reads 0.
inline int32_t SaturatingToInt(double value) {
  if (std::isnan(value)) return 0;
  constexpr double lo = std::numeric_limits<int32_t>::min();
  constexpr double hi = std::numeric_limits<int32_t>::max();
  if (value <= lo) return std::numeric_limits<int32_t>::min();
  if (value >= hi) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

inline int32_t SaturatingFloorToInt(double value) {
  return SaturatingToInt(std::floor(value));
}

// Integer addition for counters and money that clamps at the int32 limits instead of wrapping.
inline int32_t SaturatingAdd(int32_t a, int32_t b) {
  int32_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) {
    return b > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
  }
  return sum;
}

inline int32_t SaturatingSub(int32_t a, int32_t b) {
  int32_t difference = 0;
  if (__builtin_sub_overflow(a, b, &difference)) {
    return b < 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
  }
  return difference;
}
