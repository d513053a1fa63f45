#include <gtest/gtest.h>

#include "level/BayPointer.h"

namespace {

// Where the arrow to an off-screen bay sits on a 1280 x 630 view, 56 pixels in from its sides:
// on the side the bay lies to, within the middle band of the view's height (30 %: 94.5 pixels
// up or down), or on the band's top or bottom edge for a bay just above or below the view.
TEST(BayPointer, TheArrowSitsOnTheSideTheBayLiesToWithinTheViewsMiddleBand) {
  const glm::vec2 view(1280.0f, 630.0f);
  struct Case {
    glm::vec3 seen;  // from the view's middle, with the depth
    glm::vec2 at;
    float degrees;
    const char* what;
  };
  const Case cases[] = {
      {{2000.0f, 50.0f, 5.0f}, {584.0f, 50.0f}, 0.0f, "ahead, off to the right"},
      {{-3000.0f, -900.0f, 2.0f}, {-584.0f, -94.5f}, 180.0f, "ahead, off to the lower left"},
      {{100.0f, 500.0f, 40.0f}, {100.0f, 94.5f}, 90.0f, "far ahead, above the view"},
      {{-300.0f, -400.0f, 3.0f}, {-300.0f, -94.5f}, -90.0f, "just below the view"},
      {{-900.0f, -400.0f, 3.0f}, {-584.0f, -94.5f}, 180.0f, "below, past the left edge"},
      {{-300.0f, 10.0f, -5.0f}, {584.0f, 0.0f}, 0.0f, "behind on the right (mirrored left)"},
      {{300.0f, -10.0f, -5.0f}, {-584.0f, 0.0f}, 180.0f, "behind on the left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BayPointer::Placement placed = BayPointer::Place(c.seen, view, 56.0f);
    EXPECT_NEAR(placed.at.x, c.at.x, 1e-3f);
    EXPECT_NEAR(placed.at.y, c.at.y, 1e-3f);
    EXPECT_FLOAT_EQ(placed.degrees, c.degrees);
  }
}

}  // namespace
