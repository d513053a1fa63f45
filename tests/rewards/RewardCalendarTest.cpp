#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "rewards/DailyRewardsService.h"
#include "rewards/SetClock.h"
#include "support/StoreFixture.h"

namespace {

constexpr int64_t kDay = SetClock::kDay;
constexpr int64_t kHour = 3600;

// The calendar on a real store, with a clock the test moves.
class RewardCalendarTest : public ::testing::Test {
 protected:
  TemporaryStore store;
  SetClock clock;  // outlives the engine and its subsystems
  Engine engine{PARKING_ASSETS_DIR};
  DailyRewardsService& rewards = DailyRewardsService::Get();
  std::vector<int32_t> claimed;

  void SetUp() override {
    rewards.setClock(&clock);
    rewards.setRewards(std::vector<DailyReward>(3, DailyReward{"Coins", 10, nullptr, "Coins"}));
    rewards.AddClaimHandler([this](int32_t day) { claimed.push_back(day); });
  }
};

struct Step {
  int64_t move;  // seconds the clock moves first (negative: set back)
  bool claim;    // false: only look at the panel
  bool granted;
  int32_t day;  // the day claimed, or the one the panel offers next
  ClaimVerdict verdictAfter;
};

struct Case {
  const char* name;
  std::vector<Step> steps;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class CalendarRules : public RewardCalendarTest, public ::testing::WithParamInterface<Case> {};

TEST_P(CalendarRules, FollowTheClock) {
  const int64_t start = clock.now;
  for (size_t i = 0; i < GetParam().steps.size(); ++i) {
    const Step& step = GetParam().steps[i];
    SCOPED_TRACE("step " + std::to_string(i) + " at " + std::to_string(clock.now - start));
    clock.now += step.move;
    const size_t before = claimed.size();
    if (step.claim) {
      EXPECT_EQ(rewards.Claim(), step.granted);
    }
    if (step.claim && step.granted) {
      ASSERT_EQ(claimed.size(), before + 1);
      EXPECT_EQ(claimed.back(), step.day);
    } else {
      EXPECT_EQ(claimed.size(), before);
      EXPECT_EQ(rewards.View().day, step.day);
    }
    EXPECT_EQ(rewards.View().verdict, step.verdictAfter);
  }
}

using V = ClaimVerdict;
INSTANTIATE_TEST_SUITE_P(
    Calendar, CalendarRules,
    ::testing::Values(
        Case{"SameDayTwice",
             {{0, true, true, 1, V::ClaimedToday}, {kHour, true, false, 2, V::ClaimedToday}}},
        Case{"NextDays",
             {{0, true, true, 1, V::ClaimedToday},
              {kDay, true, true, 2, V::ClaimedToday},
              {kDay, true, true, 3, V::ClaimedToday}}},
        Case{"AfterTheLastDayStartsOver",
             {{0, true, true, 1, V::ClaimedToday},
              {kDay, true, true, 2, V::ClaimedToday},
              {kDay, true, true, 3, V::ClaimedToday},
              {kDay, true, true, 1, V::ClaimedToday}}},
        Case{"AMissedDayStartsAtDayOne",
             {{0, true, true, 1, V::ClaimedToday},
              {kDay, true, true, 2, V::ClaimedToday},
              {2 * kDay, true, true, 1, V::ClaimedToday}}},
        // Back to yesterday after a claim: no second claim, and the panel says why.
        Case{"ClockSetBack",
             {{0, true, true, 1, V::ClaimedToday},
              {-kDay, true, false, 2, V::ClockBeforeLastClaim},
              {kDay, true, false, 2, V::ClaimedToday},
              {kDay, true, true, 2, V::ClaimedToday}}},
        // Looking far ahead changes nothing: back at the real date the streak goes on.
        Case{"ClockSetFarForwardAndBack",
             {{0, true, true, 1, V::ClaimedToday},
              {kDay, true, true, 2, V::ClaimedToday},
              {400 * kDay, false, false, 1, V::Open},
              {-400 * kDay + kDay, true, true, 3, V::ClaimedToday}}},
        // A claim made on a date far ahead stands: back at the real date, claims wait for it.
        Case{"ClaimWhileFarForward",
             {{0, true, true, 1, V::ClaimedToday},
              {400 * kDay, true, true, 1, V::ClaimedToday},
              {-399 * kDay, true, false, 2, V::ClockBeforeLastClaim}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Setting the clock back cannot buy a second claim for a day even within that day.
TEST_F(RewardCalendarTest, AClaimDatedBeforeTheLastOneIsRefused) {
  clock.now = clock.now - clock.now % kDay + 20 * kHour;  // 20:00
  ASSERT_TRUE(rewards.Claim());
  clock.now += 5 * kHour;  // 01:00 the next day
  ASSERT_TRUE(rewards.Claim());
  clock.now -= 2 * kHour;  // 23:00, the day before, after its claim at 20:00
  EXPECT_FALSE(rewards.Claim());
  EXPECT_EQ(claimed, (std::vector<int32_t>{1, 2}));
}

TEST_F(RewardCalendarTest, TheStateLivesInThePackagesOwnKeysAndSurvivesARestart) {
  ASSERT_TRUE(rewards.Claim());
  EXPECT_EQ(store.prefs.GetInt("DailyRewards.streak"), 1);
  EXPECT_EQ(store.prefs.GetString("DailyRewards.lastClaimAt"), std::to_string(clock.now));
  EXPECT_FALSE(store.prefs.HasKey("Coins"));  // the prize is the game's business

  DailyRewardsService again(engine);  // what the next run reads
  again.setClock(&clock);
  again.setRewards(rewards.rewards());
  EXPECT_EQ(again.View().verdict, ClaimVerdict::ClaimedToday);
  clock.now += kDay;
  EXPECT_EQ(again.View().day, 2);
}

TEST_F(RewardCalendarTest, LocalMidnightOpensTheNextDay) {
  clock.utcOffset = 2 * kHour;
  clock.now = clock.now - clock.now % kDay + 21 * kHour + 30 * 60;  // 23:30 local
  ASSERT_TRUE(rewards.Claim());
  clock.now += kHour;  // 00:30 local, still the same UTC day
  EXPECT_TRUE(rewards.Claim());
}

}  // namespace
