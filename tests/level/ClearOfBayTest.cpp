/*
 * Feeds ClearOfBay::Choose the spots, the index in use, the bay's box and the view, and checks the
 * index it returns; no engine or scene is needed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "level/ClearOfBay.h"

namespace {

using Box = ClearOfBay::Box;

// The countdown's spots on a 1280 x 720 screen: right of the middle, left of it, farther right.
const std::vector<Box> kSpots = {
    {{790, 300}, {990, 500}}, {{290, 290}, {490, 490}}, {{870, 330}, {1070, 530}}};
const Box kScreen{{0, 0}, {1280, 720}};

TEST(ClearOfBay, KeepsItsSpotWhileClearElseTakesTheFirstClearOneElseTheLeastCovered) {
  struct Case {
    Box bay;
    size_t current, chosen;
    const char* what;
  };
  // In the last case the bay covers 40000, 36100 and 24700 square pixels of the three spots, so
  // index 2 wins; in the one before, the spots are all fully covered and the tie keeps the current
  // index.
  const Case cases[] = {
      {{{600, 200}, {700, 300}}, 0, 0, "a small bay in the middle: the first spot"},
      {{{600, 200}, {700, 300}}, 1, 1, "a spot that is clear stays (no flicker)"},
      {{{700, 300}, {820, 400}}, 0, 1, "the bay reaches under the first: the left one"},
      {{{450, 300}, {830, 400}}, 0, 2, "both near spots covered: the far one"},
      {{{0, 0}, {1280, 720}}, 1, 1, "the bay fills the screen: no spot is better"},
      {{{300, 300}, {1000, 520}}, 0, 2, "all covered: the one least over it"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClearOfBay::Choose(kSpots, c.current, c.bay, kScreen), c.chosen) << c.what;
  }
}

TEST(ClearOfBay, PassesOverASpotThatWouldLeaveTheView) {
  const Box bay{{450, 300}, {830, 400}};  // over both near spots
  EXPECT_EQ(ClearOfBay::Choose(kSpots, 0, bay, kScreen), 2u);
  // The far spot ends at x 1070, past this view's 1060.
  EXPECT_NE(ClearOfBay::Choose(kSpots, 0, bay, {{0, 0}, {1060, 720}}), 2u);  // there it is cut off
}

}  // namespace
