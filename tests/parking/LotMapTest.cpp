#include <gtest/gtest.h>

#include <vector>

#include "platform/parking/LotMap.h"

namespace {

// The outlines an area touches, each once however many grid squares it spans; a footprint inside
// that area is blocked among them exactly when it is blocked on the whole lot.
TEST(LotMap, AFootprintIsBlockedAmongTheOutlinesRoundItAsOnTheWholeLot) {
  LotMap lot;
  lot.Add(GroundOutline::Box({0, 0}, {0.15f, 14.0f}, 0.0f));  // a wall over many squares
  lot.Add(GroundOutline::Box({3, 1}, {0.9f, 2.1f}, 0.5f));    // a parked car, turned
  lot.Add(GroundOutline::Disc({-2, -3}, 0.2f));               // a cone
  lot.Add(GroundOutline::Box({40, 40}, {1, 1}, 0.0f));        // far off
  const GroundOutline area = GroundOutline::Disc({1, 0}, 6.0f);
  std::vector<uint32_t> near;
  lot.Touching(area, near);
  EXPECT_EQ(near, (std::vector<uint32_t>{0, 1, 2}));
  int blocked = 0, clear = 0;
  for (float x = -2.0f; x <= 4.0f; x += 0.25f) {
    for (float z = -2.0f; z <= 2.0f; z += 0.25f) {
      for (const float yaw : {0.0f, 0.7f, 1.6f}) {
        const GroundOutline footprint = GroundOutline::Box({x, z}, {0.4f, 0.8f}, yaw);
        const bool whole = lot.Blocks(footprint, 0.25f);
        EXPECT_EQ(lot.Blocks(footprint, 0.25f, near), whole) << x << ", " << z << ", " << yaw;
        (whole ? blocked : clear) += 1;
      }
    }
  }
  EXPECT_GT(blocked, 50);  // both answers were asked for
  EXPECT_GT(clear, 50);
}

}  // namespace
