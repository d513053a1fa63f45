#include <gtest/gtest.h>

#include <cstdlib>

#include "support/Journal.h"
#include "support/RenderWindow.h"
#include "support/StoreFixture.h"

namespace {

// The walking scene in a real window: the follow camera shows the character in its blue shirt
// beside the car, and the on-screen stick for walking.
TEST(LotRender, TheFollowCameraShowsTheCharacter) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: the test command starts Xvfb";
  TemporaryStore store;
  LogLines quiet;
  RenderWindow view("Parking lot render test", true);
  ASSERT_TRUE(view.open()) << "no GL 3.3 window on this display";
  ASSERT_TRUE(view.engine().LoadSceneNow("Lot"));
  const RenderedFrame& frame = view.Draw(60);
  const Transform& torso = view.engine().Find("Player/Torso")->transform();
  const Rgb shirt = frame.At(torso.position());
  EXPECT_GT(shirt.b, shirt.r + 60) << shirt.r << " " << shirt.g << " " << shirt.b;
  EXPECT_GT(shirt.b, 110);
  const Rgb head = frame.At(view.engine().Find("Player/Head")->transform().position());
  EXPECT_GT(head.r, head.b + 30) << head.r << " " << head.g << " " << head.b;  // skin, not sky
}

}  // namespace
