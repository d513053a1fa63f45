/*
 * Steps a LevelScene in quarter-second frames and checks how an attempt ends. A test sets the bay
 * flags, the clock or the collision count, ticks the engine, then reads menus, labels and saved
 * keys. With all flags set the countdown runs, and a finish check falls due four seconds after the
 * frame that first saw them; if it goes through, the result is saved. A clock that runs out or a
 * hit that reaches the limit fails the level and drops the pending check. Values read at start
 * must be set before the first frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <utility>

#include "level/PauseMen.h"
#include "platform/adsdk/AdSdk.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/parking/Obstacle.h"
#include "platform/physics/Collider.h"
#include "state/SavedKeys.h"
#include "support/LevelScene.h"

namespace {

using ::testing::ElementsAre;

constexpr double kFrame = 0.25;  // exact in binary: times below are exact

TEST(ParkingManager, PutsTheCarOnTheStartPointAtCreation) {
  LevelScene level;
  // No frame has run yet, so building the scene alone must have moved the car.
  EXPECT_EQ(level.car->transform().position(), level.startPoint->transform().position());
  level.Run(kFrame);
  EXPECT_EQ(level.limitText->text(), "/3");
  EXPECT_TRUE(level.timeDisplay->activeSelf());  // every level runs a clock
  EXPECT_EQ(level.countdown->text(), "3");
  EXPECT_FALSE(level.countdownDisplay->activeSelf());
  EXPECT_TRUE(level.manager->fuelSystem.alowdelay);  // outside the bay fuel burns
  EXPECT_FLOAT_EQ(level.progress->value(), 0.0f);
}

// The countdown labels seen frame by frame from the moment the car is in the bay.
std::vector<std::string> CountdownUntilScored(LevelScene& level, int maxFrames) {
  // Notes a label only when it differs from the last one, so a number held over several frames is
  // listed once. The frame limit makes a countdown that never ends fail the test instead of
  // hanging it.
  std::vector<std::string> seen;
  for (int i = 0; i < maxFrames && !level.parking->finished(); ++i) {
    level.engine.Tick(kFrame);
    if (seen.empty() || seen.back() != level.countdown->text()) {
      seen.push_back(level.countdown->text());
    }
  }
  return seen;
}

TEST(ParkingManager, CountsDownAndScoresFourSecondsAfterTheCarStoodInTheBay) {
  LevelScene level;
  level.Run(1.0);
  level.SetBay(true);
  // The flags are first seen in the next frame, so the four seconds count from there: one entry
  // frame and 16 more, 17 ticks in all. This is why other tests run 4.25 s to get a score.
  const float entered = Time::time() + static_cast<float>(kFrame);
  EXPECT_THAT(CountdownUntilScored(level, 40), ElementsAre("3", "2", "1", "0"));
  EXPECT_FLOAT_EQ(Time::time() - entered, 4.0f);
  EXPECT_FALSE(level.manager->fuelSystem.alowdelay);
  EXPECT_TRUE(level.finishMenu->activeSelf());
  EXPECT_FALSE(level.controls->activeSelf());
  EXPECT_FALSE(level.countdownDisplay->activeSelf());
  EXPECT_TRUE(level.car->isKinematic);
  EXPECT_FLOAT_EQ(level.progress->value(), 3.0f);  // advanced while the label read 1 or more
  EXPECT_NE(level.wheel->transform().localRotation(), glm::quat(1, 0, 0, 0));

  // Finished for good: the bay no longer matters.
  level.SetBay(false);
  level.Run(1.0);
  EXPECT_FALSE(level.manager->fuelSystem.alowdelay);
  EXPECT_TRUE(level.parking->finished());
}

TEST(ParkingManager, EveryNumberOfTheCountdownTicks) {
  LevelScene level;
  level.Run(1.0);
  auto& tick = *level.engine.Find("Hud/Countdown/Digits/Tick")->GetComponent<AudioSource>();
  EXPECT_FALSE(tick.isPlaying());
  level.SetBay(true);
  int ticks = 0;
  for (int i = 0; i < 40 && !level.parking->finished(); ++i) {
    level.engine.Tick(kFrame);
    ticks += tick.isPlaying();
    // Silenced once counted, so a sound that outlasts a frame is not counted again and isPlaying
    // in the next frame means a new start.
    tick.Stop();
  }
  EXPECT_EQ(ticks, 4);  // 3, 2, 1, 0
}

TEST(ParkingManager, LeavingTheBayOrOneFlickeringFlagRestartsTheCountdown) {
  for (const bool flickerOnly : {false, true}) {
    SCOPED_TRACE(flickerOnly ? "one flag for one frame" : "leaving at 3.75 s");
    LevelScene level;
    level.Run(1.0);
    level.SetBay(true);
    // 15 frames, the first of them the entry: 3.5 s have been counted, so the label is at 0 but
    // the check is not yet due.
    level.Run(3.75);
    EXPECT_EQ(level.countdown->text(), "0");
    if (flickerOnly) {
      level.parking->Flag(BayFlag::tFront) = false;
    } else {
      level.SetBay(false);
    }
    level.engine.Tick(kFrame);
    EXPECT_EQ(level.countdown->text(), "3");
    // Were the old check still pending, it would fall due in the very next frame and score the car
    // too early.
    EXPECT_FALSE(level.parking->finishCheckPending());
    const float progressBefore = level.progress->value();
    level.SetBay(true);
    level.Run(4.0);  // back for 3.75 s
    EXPECT_FALSE(level.parking->finished());
    level.engine.Tick(kFrame);
    EXPECT_TRUE(level.parking->finished());
    EXPECT_GT(level.progress->value(), progressBefore);  // continued, not reset
  }
}

TEST(ParkingManager, FiveFlagsOfSixAreOutsideAndPauseFreezesTheCountdown) {
  LevelScene level;
  level.Run(1.0);
  level.SetBay(true);
  level.parking->Flag(BayFlag::tFront) = false;
  // Longer than a full countdown, so one that ran on five flags would have scored.
  level.Run(6.0);
  EXPECT_FALSE(level.parking->finished());
  EXPECT_TRUE(level.manager->fuelSystem.alowdelay);

  level.parking->Flag(BayFlag::tFront) = true;
  level.Run(1.5);
  PauseMen& pause = *level.engine.Find("Controls")->GetComponent<PauseMen>();
  pause.Pause();
  level.Run(kFrame);  // the pause takes hold at the end of the frame
  const std::string shown = level.countdown->text();
  level.Run(20.0);
  EXPECT_EQ(level.countdown->text(), shown);
  EXPECT_FALSE(level.parking->finished());
  pause.Resume();
  // The pause took hold 1.5 s into the countdown. These ten frames add only 2.25 s, since game
  // time still stands in the first one after Resume, which makes 3.75 s.
  level.Run(2.5);
  EXPECT_FALSE(level.parking->finished());
  level.engine.Tick(kFrame);  // 4 s of game time after entry
  EXPECT_TRUE(level.parking->finished());
}

struct Outcome {
  int32_t collisions;
  std::optional<int> stars;  // display shown and stored; nullopt: neither
  bool awarded;              // coins, experience, coins line and time lines, car frozen
};

// The level's award for that many collisions, coins and experience, as its scene sets them.
std::pair<int32_t, int32_t> Award(const ParkingManager& p, int32_t collisions) {
  const std::array<std::pair<int32_t, int32_t>, 4> awards{{{p.CollisionScore0, p.Collisionxp0},
                                                           {p.CollisionScore1, p.Collisionxp1},
                                                           {p.CollisionScore2, p.Collisionxp2},
                                                           {p.CollisionScore3, p.Collisionxp3}}};
  // Valid for 0 to 3 collisions; the scoring test asks for an award only where one is paid, so its
  // case of 4 does not get here.
  return awards[static_cast<size_t>(collisions)];
}

TEST(ParkingManager, ScoresByTheNumberOfCollisions) {
  // Three collisions still pay but earn no stars; with four nothing is paid and the car is not
  // frozen, though the level counts as passed.
  const Outcome table[] = {
      {0, 3, true}, {1, 2, true}, {2, 1, true}, {3, std::nullopt, true}, {4, std::nullopt, false},
  };
  for (const Outcome& o : table) {
    SCOPED_TRACE(o.collisions);
    LevelScene level([&](ParkingManager& p) { p.CollisionCount = o.collisions; });
    const auto [coins, experience] =
        o.awarded ? Award(*level.parking, o.collisions) : std::pair<int32_t, int32_t>{0, 0};
    // A start other than zero tells adding from overwriting: 10 coins must become 10 plus the
    // award.
    keys::Coins.Set(10);
    keys::Star.Set(0, 2);  // an earlier result
    keys::LevelNum.Set(1);
    level.Run(kFrame);
    level.SetBay(true);
    level.Run(4.25);
    ASSERT_TRUE(level.parking->finished());
    EXPECT_EQ(keys::Coins.Get(), 10 + coins);
    EXPECT_EQ(keys::LevelXP.Get(), experience);
    // A result replaces the earlier one even when it is lower: two collisions turn the stored 2
    // into 1. Without stars the 2 stays.
    EXPECT_EQ(keys::Star.Get(0), o.stars.value_or(2));
    // An empty optional equals no number, so without stars all three displays must be off.
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(level.stars[s - 1]->activeSelf(), o.stars == s);
    EXPECT_EQ(level.car->isKinematic, o.awarded);
    level.Run(3.0);  // the finish screen counts the award up
    EXPECT_EQ(level.coinsLine->text(), o.awarded ? "Awarded Coins : " + std::to_string(coins) : "");
    // Counted as passed and unlocking whatever the collisions.
    EXPECT_EQ(keys::TotalPassed.Get(), 1);
    EXPECT_EQ(keys::LevelNum.Get(), 2);
    EXPECT_EQ(keys::PassedLevels.Get(), 1);
  }
}

TEST(ParkingManager, ALevelBelowTheHighestUnlockedUnlocksNothing) {
  LevelScene level;
  keys::LevelNum.Set(5);
  // LevelID names the level being played, and its stars are saved under that index, here 2.
  keys::LevelID.Set(2);
  level.Run(kFrame);
  level.SetBay(true);
  level.Run(4.25);
  EXPECT_EQ(keys::LevelNum.Get(), 5);
  EXPECT_EQ(keys::PassedLevels.Get(), 0);
  EXPECT_EQ(keys::Star.Get(2), 3);
}

TEST(ParkingManager, TheBestTimeKeepsTheMostTimeLeft) {
  const struct {
    float minutes, seconds;  // left at completion
    float storedMinutes, storedSeconds;
    const char* best;
  } cases[] = {
      {1, 35, 1, 35, "Best Time : 01:35"},  // same minutes, more seconds
      {2, 5, 2, 5, "Best Time : 02:05"},    // more minutes
      {0, 50, 1, 20, "Best Time : 01:20"},  // less: unchanged
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.best);
    LevelScene level([&](ParkingManager& p) {
      p.timeLimit = false;  // the clock holds what was left
      p.minutes = c.minutes;
      p.seconds = c.seconds;
    });
    // The best so far is 01:20, against which the cases compare: 01:35 and 02:05 replace it, 00:50
    // does not.
    keys::Minutes.Set(0, 1.0f);
    keys::Seconds.Set(0, 20.0f);
    level.Run(kFrame);
    level.SetBay(true);
    level.Run(4.25);
    EXPECT_FLOAT_EQ(keys::Minutes.Get(0), c.storedMinutes);
    EXPECT_FLOAT_EQ(keys::Seconds.Get(0), c.storedSeconds);
    EXPECT_EQ(level.bestTime->text(), c.best);
  }
  LevelScene level([](ParkingManager& p) {
    p.minutes = 12;
    p.seconds = 45.2f;
  });
  EXPECT_EQ(level.parking->ReadCurrentTIme(), "CurrentTime : 12:45");
  keys::Minutes.Set(0, 1.0f);
  // Seconds are cut, not rounded: 7.6 reads 07, as 45.2 above reads 45.
  keys::Seconds.Set(0, 7.6f);
  EXPECT_EQ(level.parking->ReadBestTime(), "Best Time : 01:07");
}

TEST(ParkingManager, TheClockRunsOutAndFailsTheLevel) {
  const struct {
    float minutes, seconds;
    const char* afterFirstFrame;
    // Counted from the first frame. The second clock, which crosses a minute, runs 89.25 s and not
    // 90, so this cannot be worked out as minutes * 60 + seconds.
    double failsAfter;
  } clocks[] = {{0, 59, "00:58", 59.0}, {1, 30, "01:29", 89.25}};
  for (const auto& c : clocks) {
    SCOPED_TRACE(c.afterFirstFrame);
    LevelScene level([&](ParkingManager& p) {
      p.timeLimit = true;
      p.minutes = c.minutes;
      p.seconds = c.seconds;
    });
    level.engine.Tick(kFrame);
    EXPECT_TRUE(level.timeDisplay->activeSelf());
    // After a quarter second 59 has become 58.75 and shows as 58.
    EXPECT_EQ(level.clock->text(), c.afterFirstFrame);
    // One frame has run and one is held back for the check below: for 59.0 s that is 1 + 234
    // frames, with the failure due in the 236th.
    level.Run(c.failsAfter - 2 * kFrame);
    EXPECT_FALSE(level.failedMenu->activeSelf());
    level.engine.Tick(kFrame);
    EXPECT_TRUE(level.failedMenu->activeSelf());
    EXPECT_EQ(level.clock->text(), "00:00");
    EXPECT_EQ(keys::TotalFailed.Get(), 1);
    EXPECT_FALSE(level.parking->enabled());
    EXPECT_TRUE(level.car->isKinematic);
    EXPECT_FALSE(level.controls->activeSelf());
    EXPECT_FALSE(level.manager->fuelSystem.alowdelay);
    EXPECT_EQ(keys::countads.Get(), 1);  // the failure was one chance of an interstitial
  }
}

TEST(ParkingManager, PauseStopsTheClockAndTheFuel) {
  LevelScene level([](ParkingManager& p) { p.timeLimit = true; });
  keys::CarFuel.Set(100);  // read at the managers' start, in the first frame
  level.Run(2.0);
  PauseMen& pause = *level.engine.Find("Controls")->GetComponent<PauseMen>();
  pause.Pause();
  level.Run(kFrame);  // the pause takes hold at the end of the frame
  const std::string shown = level.clock->text();
  const int32_t fuel = level.manager->fuelSystem.TotalFuel;
  level.Run(30.0);
  EXPECT_EQ(level.clock->text(), shown);
  EXPECT_EQ(level.manager->fuelSystem.TotalFuel, fuel);
  pause.Resume();
  level.Run(2.0);
  EXPECT_NE(level.clock->text(), shown);
  // Relies on a fuel interval ending within the two seconds since Resume.
  EXPECT_LT(level.manager->fuelSystem.TotalFuel, fuel);
}

TEST(ParkingManager, ATimeOutCancelsAPendingFinishCheck) {
  LevelScene level([](ParkingManager& p) {
    p.timeLimit = true;
    p.minutes = 0.0f;
    p.seconds = 5.0f;
  });
  level.Run(2.0);
  level.SetBay(true);
  // The car enters at 2.25 s, so the check would be due at 6.25 s, but the clock ends at 5 s.
  // Running on to 10 s shows that the check does not come back.
  level.Run(8.0);
  EXPECT_TRUE(level.failedMenu->activeSelf());
  EXPECT_FALSE(level.parking->finished());
  EXPECT_FALSE(level.finishMenu->activeSelf());
  EXPECT_EQ(keys::TotalPassed.Get(), 0);
}

TEST(ParkingManager, ThePauseKeyDoesNothingOverTheFinishOrFailureScreenAnAdvertOrWhileLoading) {
  struct Ending {
    const char* name;
    std::function<void(LevelScene&)> end;
  };
  const Ending endings[] = {
      {"scored", [](LevelScene& l) { l.SetBay(true), l.Run(5.0); }},
      {"timed out", [](LevelScene& l) { l.parking->TimeFailed(); }},
      {"loading",
       [](LevelScene& l) { l.engine.Find("Controls")->GetComponent<PauseMen>()->Restart(); }},
      {"under an advert",
       [](LevelScene& l) {
         // Waits up to 10 s of frames for an advert to be ready.
         for (int i = 0; i < 40 && !AdSdk::Get().IsInterstitialReady(); ++i) l.Run(0.25);
         ASSERT_TRUE(AdSdk::Get().IsInterstitialReady());
         AdSdk::Get().ShowInterstitial();
       }},
  };
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.name);
    LevelScene level;
    Input& input = level.engine.GetOrAddSubsystem<Input>();
    SceneObject* pause = level.engine.Find("Controls/PauseScreen");
    level.Run(1.0);
    // First the key must work in play, else its silence after the ending would prove nothing.
    input.Tap(KeyCode::Escape);
    level.Run(kFrame);
    ASSERT_TRUE(pause->activeSelf());
    const SceneObject* camera = level.engine.Find("Car/ChaseCamera");
    input.Tap(KeyCode::C);
    level.Run(kFrame);
    EXPECT_TRUE(camera->activeSelf());  // no camera switch while paused
    level.engine.Find("Controls")->GetComponent<PauseMen>()->Resume();
    e.end(level);
    level.Run(kFrame);
    input.Tap(KeyCode::Escape);
    level.Run(kFrame);
    EXPECT_FALSE(pause->activeSelf());
  }
}

TEST(ParkingManager, TheElapsedTimeStopsOnceTheLevelIsScoredOrFailed) {
  for (const bool scored : {true, false}) {
    SCOPED_TRACE(scored ? "scored" : "timed out");
    LevelScene level;
    level.Run(1.0);
    if (scored) {
      level.SetBay(true);
      level.Run(5.0);
      ASSERT_TRUE(level.parking->finished());
    } else {
      level.parking->TimeFailed();
    }
    level.Run(kFrame);
    const Text& elapsed = *level.engine.Find("Hud/ElapsedTime")->GetComponent<Text>();
    // A copy, since the label itself may go on changing.
    const std::string stopped = elapsed.text();
    level.Run(2.0);
    EXPECT_EQ(elapsed.text(), stopped);
  }
}

// Hits the car with an obstacle inside the fixed step of the frame it is armed for.
class Hitter : public Component {
 public:
  // Both pointers must be set before arming, as FixedUpdate dereferences them.
  Obstacle* obstacle = nullptr;
  Collider* car = nullptr;
  bool armed = false;

  void FixedUpdate() override {
    if (!armed) return;
    // Cleared first, so a frame with several fixed steps still delivers a single hit.
    armed = false;
    Collision collision;
    collision.collider = car;
    collision.sceneObject = &car->sceneObject();
    obstacle->OnCollisionEnter(collision);
  }
};

TEST(ParkingManager, AFailingHitInTheFrameTheFinishFallsDueIsAFailureOnly) {
  LevelScene level;
  SceneObject& cone = level.engine.CreateObject("Cone");
  auto& hitter = cone.AddComponent<Hitter>();
  hitter.obstacle = &cone.AddComponent<Obstacle>();
  hitter.car = level.car->sceneObject().Find("Body")->GetComponent<Collider>();
  level.Run(1.0);
  level.parking->CollisionCount = 2;  // the next hit reaches the limit of 3
  const int32_t unlocked = keys::LevelNum.Get();
  level.SetBay(true);
  level.Run(4.0);  // the check started in the first of these frames; it is due in the next
  ASSERT_TRUE(level.parking->finishCheckPending());
  hitter.armed = true;
  // The hit and the due check meet in this frame; the failure must cancel the check.
  level.Run(kFrame);
  // Leaves time for a finish that was only delayed to show up.
  level.Run(1.0);
  EXPECT_TRUE(level.failedMenu->activeSelf());
  EXPECT_FALSE(level.finishMenu->activeSelf());
  EXPECT_EQ(keys::TotalFailed.Get(), 1);
  EXPECT_EQ(keys::TotalCollisions.Get(), 1);
  EXPECT_EQ(keys::TotalPassed.Get(), 0);
  // Asks for the key itself, since reading an absent value could give a default that hides whether
  // anything was stored.
  EXPECT_FALSE(Prefs::Current()->HasKey("Star0"));
  EXPECT_EQ(keys::LevelNum.Get(), unlocked);
  EXPECT_EQ(keys::LevelXP.Get(), 0);
}

}  // namespace
