/*
 * Plays a level without collisions until the finish screen opens, then follows the coins line
 * frame by frame as CountUp raises it. Finished brings the scene to that moment; both tests step
 * its engine from there and compare the label with the award.
 */
#include <gtest/gtest.h>

#include <string>

#include "hud/CountUp.h"
#include "platform/input/Input.h"
#include "state/SavedKeys.h"
#include "support/LevelScene.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int32_t kAward = 2500;
const std::string kPrefix = "Awarded Coins : ";

struct Finished {
  LevelScene level{[](ParkingManager& p) { p.CollisionScore0 = kAward; }};
  CountUp* countUp = nullptr;

  Finished() {
    // From an empty purse, so the coins held at the end are the award alone.
    keys::Coins.Set(0);
    level.Run(kFrame);
    level.SetBay(true);
    level.Run(4.0, kFrame);
    while (!level.finishMenu->activeInHierarchy()) level.engine.Tick(kFrame);
    countUp = level.coinsLine->sceneObject().GetComponent<CountUp>();
  }
  // The label must hold the prefix and a number after it, else substr or stoi throws.
  int32_t Shown() const { return std::stoi(level.coinsLine->text().substr(kPrefix.size())); }
};

// The award counts up from 0 once the three stars have filled, never backwards, and ends on
// exactly the coins paid.
TEST(FinishCountUp, CountsTheAwardUpAfterTheStarsAndEndsOnThePaidCoins) {
  Finished f;
  ASSERT_NE(f.countUp, nullptr);
  EXPECT_EQ(f.level.coinsLine->text(), kPrefix + "0");
  double elapsed = 0.0;
  int32_t last = 0;
  bool climbed = false;
  while (f.countUp->counting() && elapsed < 5.0) {
    f.level.engine.Tick(kFrame);
    elapsed += kFrame;
    const int32_t shown = f.Shown();
    EXPECT_GE(shown, last);
    // A value strictly between the ends must be seen, so a jump straight from 0 to 2500 fails.
    climbed |= shown > 0 && shown < kAward;
    if (elapsed < 1.2) {
      EXPECT_EQ(shown, 0) << "the stars are still filling at " << elapsed;
    }
    last = shown;
  }
  EXPECT_TRUE(climbed);
  EXPECT_GT(elapsed, 1.3 + 0.7);  // three stars, then about 0.8 s of counting
  EXPECT_LT(elapsed, 1.3 + 1.0);
  EXPECT_EQ(f.level.coinsLine->text(), kPrefix + std::to_string(kAward));
  EXPECT_EQ(keys::Coins.Get(), kAward);
}

// A tap while it counts jumps to the end.
TEST(FinishCountUp, ATapJumpsToTheAward) {
  Finished f;
  Input& input = f.level.engine.GetOrAddSubsystem<Input>();
  // At 0.3 s the stars are still filling, so the tap skips their wait as well as the count.
  f.level.Run(0.3, kFrame);
  ASSERT_TRUE(f.countUp->counting());
  input.MouseMoved({5.0f, 5.0f});
  input.MouseButton(0, true);
  f.level.engine.Tick(kFrame);
  input.MouseButton(0, false);
  f.level.engine.Tick(kFrame);
  EXPECT_FALSE(f.countUp->counting());
  EXPECT_EQ(f.level.coinsLine->text(), kPrefix + std::to_string(kAward));
}

}  // namespace
