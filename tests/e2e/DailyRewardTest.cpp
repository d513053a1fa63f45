/*
 * Claims daily rewards in the shipped garage scene and checks the coins, cans, labels, saved
 * values and pending reminder that result. The rewards service and the notifications share one
 * settable clock, so a test reaches the next day by adding kDay and ticking long enough for the
 * open panel to notice. Claims go through the panel's buttons except in the level scene, where the
 * service is called directly to show that the garage's effects do not follow.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/notify/LocalNotifications.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "rewards/DailyRewards.h"
#include "rewards/DailyRewardsService.h"
#include "rewards/SetClock.h"
#include "state/SavedKeys.h"
#include "support/Journal.h"
#include "support/ScenePlay.h"
#include "support/StoreFixture.h"

namespace {

using ::testing::IsEmpty;

constexpr double kFrame = 1.0 / 60.0;
constexpr int64_t kDay = SetClock::kDay;
const std::string kPanel = "Menu/DailyReward";

// The shipped garage's calendar panel, claimed through its button, with the clock set.
class DailyRewardTest : public ::testing::Test, public ScenePlay {
 protected:
  TemporaryStore store;
  LogLines log;
  SetClock clock;  // outlives the engine, whose subsystems read it until they go
  Engine engine{PARKING_ASSETS_DIR};

  DailyRewardTest() : ScenePlay(engine, {.framesAfterClick = 1}) {}

  void SetUp() override {
    // Both services must read the same clock, or a reminder's due time could not be compared with
    // the moment of the claim.
    DailyRewardsService::Get().setClock(&clock);
    LocalNotifications& notifications = LocalNotifications::Get();
    notifications.setClock(&clock);
    LocalNotifications::Settings settings;
    settings.handOverAtQuit = false;  // never touch the machine's service manager
    // Points at a socket path that does not exist, so the tests do not depend on a desktop
    // session's message bus.
    settings.busAddress = "unix:path=/nonexistent";
    notifications.setSettings(settings);
  }
  // Opens the panel first; a test whose panel is already open clicks Claim directly instead.
  void ClaimOnPanel() {
    Click("Menu/Sidebar/DailyRewardButton");
    Click(kPanel + "/Card/Claim");
  }
};

TEST_F(DailyRewardTest, DayOneAddsItsCoinsFlushesAndRedrawsTheCoinLabel) {
  Open();
  // Set after the scene has opened, so the labels have to be redrawn to show 250 + 100 = 350.
  keys::Coins.Set(250);
  const uint64_t flushes = store.prefs.CompletedFlushes();
  // Drops what opening the scene logged, leaving just the claim's own lines to be checked.
  log.lines.clear();
  ClaimOnPanel();
  EXPECT_EQ(keys::Coins.Get(), 350);
  EXPECT_EQ(TextOf("Menu/TopBar/Money"), "350 $");
  EXPECT_EQ(TextOf("Menu/Colours/Card/Coins"), "350");  // led by its coin icon
  EXPECT_THAT(log.lines, IsEmpty());                    // no debugging lines in a player's log
  // The flush may finish after the claim returns, so the writer is waited for before the counts
  // are compared.
  store.prefs.WaitForWriter();
  EXPECT_GT(store.prefs.CompletedFlushes(), flushes);
  EXPECT_EQ(TextOf(kPanel + "/Card/Days/Day1/Mark"), "Claimed");
  EXPECT_EQ(TextOf(kPanel + "/Card/Status"), "Come back tomorrow for day 2");
  EXPECT_FALSE(Get<Button>(kPanel + "/Card/Claim").interactable);
}

TEST_F(DailyRewardTest, TheRewardTotalIsAddedToEveryClaim) {
  Open();
  keys::MY_REWARD_KEY.Set(7);
  ClaimOnPanel();
  EXPECT_EQ(keys::Coins.Get(), 100 + 7);
}

TEST_F(DailyRewardTest, ConsecutiveClaimsLeaveOneReminderDueADayAfterTheSecond) {
  Open();
  ClaimOnPanel();
  clock.now += kDay;
  engine.Tick(1.5);  // the shown panel looks at the clock again
  EXPECT_EQ(TextOf(kPanel + "/Card/Days/Day2/Mark"), "Today");
  Click(kPanel + "/Card/Claim");

  const auto& pending = LocalNotifications::Get().pending();
  // A first claim at time T is due at T + 1 day; after the second claim, made at that moment, the
  // one reminder left must be due at T + 2 days.
  ASSERT_EQ(pending.size(), 1u);
  const Notification& reminder = pending[0];
  EXPECT_EQ(reminder.id, 1);
  EXPECT_EQ(reminder.dueAt, clock.now + kDay);
  EXPECT_EQ(reminder.title, "Zendrik");
  EXPECT_EQ(reminder.message, "Your Free Reward is ready to open!");
  EXPECT_EQ(reminder.ticker, "Ticker");
  EXPECT_TRUE(reminder.sound && reminder.vibration && reminder.lights);
  EXPECT_EQ(reminder.smallIcon, "princess");
  EXPECT_EQ(reminder.smallIconColor.r, 248);
  EXPECT_EQ(reminder.smallIconColor.g, 159);
  EXPECT_EQ(reminder.smallIconColor.b, 2);
  EXPECT_EQ(reminder.smallIconColor.a, 255);
  EXPECT_EQ(reminder.largeIcon, "app_icon");
}

TEST_F(DailyRewardTest, TheSettingsSwitchCancelsThePendingReminderAndKeepsItOff) {
  Open();
  ClaimOnPanel();
  ASSERT_EQ(LocalNotifications::Get().pending().size(), 1u);
  Click("Menu/Sidebar/SettingsButton");
  Toggle& reminder = Get<Toggle>("Menu/Settings/Card/Reminder");
  EXPECT_TRUE(reminder.isOn());
  reminder.setIsOn(false);
  EXPECT_TRUE(LocalNotifications::Get().pending().empty());
  // The key stores the switch inverted: 1 means reminders are off.
  EXPECT_EQ(keys::DailyReminderOff.Get(), 1);

  // Off, a claim schedules nothing, in this run and the next.
  clock.now += kDay;
  // Loading the garage again builds a new toggle, which has to take its off state from the save.
  Open();
  Click("Menu/Sidebar/SettingsButton");
  EXPECT_FALSE(Get<Toggle>("Menu/Settings/Card/Reminder").isOn());
  Click("Menu/Settings/Card/Close");
  ClaimOnPanel();
  // Shows that the claim itself succeeded, so the empty reminder list comes from the switch and
  // not from a refused claim.
  EXPECT_EQ(TextOf(kPanel + "/Card/Days/Day2/Mark"), "Claimed");
  EXPECT_TRUE(LocalNotifications::Get().pending().empty());

  // On again, the next claim schedules it as before.
  Click("Menu/Sidebar/SettingsButton");
  Get<Toggle>("Menu/Settings/Card/Reminder").setIsOn(true);
  Click("Menu/Settings/Card/Close");
  clock.now += kDay;
  engine.Tick(1.5);
  Click(kPanel + "/Card/Claim");
  ASSERT_EQ(LocalNotifications::Get().pending().size(), 1u);
  EXPECT_EQ(LocalNotifications::Get().pending()[0].dueAt, clock.now + kDay);
}

TEST_F(DailyRewardTest, ACanDayRedrawsTheCanCounterAtOnce) {
  Open();
  ClaimOnPanel();  // day 1: coins
  clock.now += kDay;
  keys::CanGasoline.Set(2);
  engine.Tick(1.5);
  Click(kPanel + "/Card/Claim");  // day 2: one can
  EXPECT_EQ(keys::CanGasoline.Get(), 3);
  EXPECT_EQ(TextOf("Menu/TopBar/Cans/Count"), "3");
}

TEST_F(DailyRewardTest, ALevelSceneNeverReacts) {
  Open("Game");
  DailyRewardsService& rewards = DailyRewardsService::Get();
  // Gives the service a one-day calendar directly, so the claim does not depend on the garage's
  // panel.
  rewards.setRewards({{"Coins", 100, nullptr, "Coins"}});
  const int32_t coins = keys::Coins.Get();
  // The claim must succeed for the rest to mean anything: the service records it, while adding
  // coins and scheduling the reminder are left to listeners that a level scene does not have.
  ASSERT_TRUE(rewards.Claim());
  engine.Tick(kFrame);
  EXPECT_EQ(keys::Coins.Get(), coins);
  EXPECT_TRUE(LocalNotifications::Get().pending().empty());
}

}  // namespace
