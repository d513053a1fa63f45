#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKeys = 20;
constexpr int kTrials = 200;
constexpr int kLongestLifeMicroseconds = 30000;
// A fuel purchase: the tank fills and the price comes off the coins in the same frame.
constexpr int32_t kStartCoins = 2'000'000'000;
constexpr int32_t kPrice = 150;
constexpr int32_t kFuelPerPurchase = 50;

std::string KeyName(int i) {
  return "key" + std::to_string(i);
}
std::string Label(int32_t n) {
  return "flush " + std::to_string(n);
}

// The child's whole life: flush n = 1, 2, ... (continuing from the store) and report every n
// whose flush has completed. It is killed somewhere in the middle, possibly inside a commit.
[[noreturn]] void FlushUntilKilled(const fs::path& folder, int report) {
  try {
    Prefs prefs(folder);
    for (int32_t n = prefs.GetInt(KeyName(0)) + 1;; ++n) {
      for (int i = 0; i < kKeys; ++i) prefs.SetInt(KeyName(i), n);
      prefs.SetString("label", Label(n));
      prefs.Flush();
      prefs.WaitForWriter();
      if (::write(report, &n, sizeof n) != sizeof n) ::_exit(1);
    }
  } catch (...) {
    ::_exit(2);
  }
}

// The purchase loop of the game: one purchase per frame, the store's end-of-frame flush request
// made between the two writes. Reports every completed purchase like FlushUntilKilled.
[[noreturn]] void BuyFuelUntilKilled(const fs::path& folder, int report) {
  try {
    Prefs prefs(folder);
    for (int32_t n = prefs.GetInt("CarFuel") / kFuelPerPurchase + 1;; ++n) {
      prefs.SetInt("CarFuel", n * kFuelPerPurchase);
      prefs.FlushAtEndOfFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(100));  // the rest of the frame
      prefs.SetInt("Coins", kStartCoins - n * kPrice);
      prefs.EndFrame();
      prefs.WaitForWriter();
      if (::write(report, &n, sizeof n) != sizeof n) ::_exit(1);
    }
  } catch (...) {
    ::_exit(2);
  }
}

// The last completed flush the child reported, or 0 when it reported none.
int32_t LastReported(int report) {
  int32_t n = 0;
  int32_t last = 0;
  while (::read(report, &n, sizeof n) == sizeof n) last = n;
  return last;
}

using ChildLife = std::function<void(const fs::path& folder, int report)>;

// Starts a child on the store, kills it after `life`, and returns what it reported.
int32_t RunAndKill(const fs::path& folder, const ChildLife& childLife,
                   std::chrono::microseconds life) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) {
    ADD_FAILURE() << "pipe failed";
    return 0;
  }
  const pid_t child = ::fork();
  if (child < 0) {
    ADD_FAILURE() << "fork failed";
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    return 0;
  }
  if (child == 0) {
    ::close(pipeEnds[0]);
    childLife(folder, pipeEnds[1]);
    ::_exit(3);
  }
  ::close(pipeEnds[1]);
  std::this_thread::sleep_for(life);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
  const int32_t reported = LastReported(pipeEnds[0]);
  ::close(pipeEnds[0]);
  return reported;
}

// The n that every key holds; fails when the keys disagree (a partly written flush).
int32_t StoredFlush(const fs::path& folder) {
  std::vector<std::string> log;
  Log::Capture capture([&](std::string_view line) { log.emplace_back(line); });
  Prefs prefs(folder);
  const int32_t n = prefs.GetInt(KeyName(0));
  for (int i = 1; i < kKeys; ++i) EXPECT_EQ(prefs.GetInt(KeyName(i)), n) << KeyName(i);
  EXPECT_EQ(prefs.GetString("label"), n == 0 ? "" : Label(n));
  EXPECT_TRUE(log.empty()) << log.front();
  return n;
}

// The number of completed purchases the store holds; fails when the tank and the coins disagree.
int32_t StoredPurchases(const fs::path& folder) {
  Prefs prefs(folder);
  const int32_t byFuel = prefs.GetInt("CarFuel") / kFuelPerPurchase;
  const int32_t byCoins = (kStartCoins - prefs.GetInt("Coins", kStartCoins)) / kPrice;
  EXPECT_EQ(byFuel, byCoins) << "the fuel and its price were saved apart";
  return byFuel;
}

// Kills children of `childLife` at random moments; after each, the store must hold what the
// last reported step left, or the one after it, never anything in between.
void KillRepeatedly(const ChildLife& childLife,
                    const std::function<int32_t(const fs::path&)>& storedStep) {
  TempDir dir;
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> lifeMicroseconds(0, kLongestLifeMicroseconds);
  int32_t stored = 0;
  for (int trial = 0; trial < kTrials && !::testing::Test::HasFailure(); ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const int32_t reported =
        RunAndKill(dir.path(), childLife, std::chrono::microseconds(lifeMicroseconds(random)));
    // Nothing a completed step wrote is lost, and at most the one step after it landed.
    const int32_t floor = reported > 0 ? reported : stored;
    stored = storedStep(dir.path());
    EXPECT_GE(stored, floor);
    EXPECT_LE(stored, floor + 1);
  }
  EXPECT_GT(stored, 0) << "no child ever completed a step";
}

TEST(PrefsCrash, AKilledProcessLeavesExactlyTheLastOrTheInFlightFlush) {
  KillRepeatedly(FlushUntilKilled, StoredFlush);
}

TEST(PrefsCrash, AKilledPurchaseNeverLeavesTheGoodsWithoutThePrice) {
  KillRepeatedly(BuyFuelUntilKilled, StoredPurchases);
}

}  // namespace
