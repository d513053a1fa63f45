#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/car/CarPose.h"

namespace {

// The planner's remainder must be the library's to the bit, or its paths would drift: on the
// edges of its shortcuts, far off them, and across many angles in between.
TEST(TurnRemainder, IsTheLibrarysRemainderToTheBit) {
  constexpr float kTurn = 6.28318530718f;
  const float edges[] = {0.0f,
                         -0.0f,
                         kTurn,
                         -kTurn,
                         2.0f * kTurn,
                         -2.0f * kTurn,
                         std::nextafter(kTurn, 0.0f),
                         std::nextafter(2.0f * kTurn, 0.0f),
                         std::nextafter(-kTurn, 0.0f),
                         1e-30f,
                         -1e-30f,
                         1e6f,
                         -1e6f,
                         std::numeric_limits<float>::infinity()};
  for (const float angle : edges) {
    EXPECT_EQ(std::bit_cast<uint32_t>(TurnRemainder(angle, kTurn)),
              std::bit_cast<uint32_t>(std::fmod(angle, kTurn)))
        << angle;
  }
  EXPECT_TRUE(std::isnan(TurnRemainder(std::numeric_limits<float>::quiet_NaN(), kTurn)));
  for (int i = -40000; i <= 40000; ++i) {
    const float angle = static_cast<float>(i) * 7.3e-4f;
    ASSERT_EQ(std::bit_cast<uint32_t>(TurnRemainder(angle, kTurn)),
              std::bit_cast<uint32_t>(std::fmod(angle, kTurn)))
        << angle;
  }
}

}  // namespace
