#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Subsystem.h"
#include "rewards/DailyReward.h"
#include "rewards/RewardCalendar.h"
#include "state/SavedKeys.h"

class Engine;
class WallClock;

// The daily-rewards package: the calendar's table, its state in the store under keys of its own,
// and the claim event. The garage's panel (DailyRewards) shows it and claims through it. One
// lives for the whole run, across scenes.
class DailyRewardsService : public Subsystem {
 public:
  struct Settings {
    std::string keyPrefix{keys::DailyRewards};  // of the keys the calendar keeps in the store
  };
  using HandlerId = uint64_t;
  // Receives the claimed day, 1-based.
  using ClaimHandler = std::function<void(int32_t day)>;

  explicit DailyRewardsService(Engine& engine);
  // The running engine's package.
  static DailyRewardsService& Get();
  // The running engine's package, or null while nobody has used it.
  static DailyRewardsService* Find();

  const Settings& settings() const { return settings_; }
  void setSettings(Settings settings) { settings_ = std::move(settings); }
  const WallClock& clock() const { return *clock_; }
  // Null returns to the machine's clock.
  void setClock(const WallClock* clock);

  const std::vector<DailyReward>& rewards() const { return rewards_; }
  void setRewards(std::vector<DailyReward> rewards) { rewards_ = std::move(rewards); }
  // The entry of a 1-based day of the table.
  const DailyReward& GetReward(int32_t day) const;

  // What may be claimed now, by the clock.
  CalendarView View() const;
  // Claims what View() offers and tells the handlers; false, with nothing changed, when the
  // calendar refuses.
  bool Claim();

  HandlerId AddClaimHandler(ClaimHandler handler);
  void RemoveClaimHandler(HandlerId id);

 private:
  CalendarState LoadState() const;
  void SaveState(const CalendarState& state) const;
  std::string Key(const char* name) const { return settings_.keyPrefix + name; }

  Settings settings_;
  const WallClock* clock_;
  std::vector<DailyReward> rewards_;
  HandlerId nextHandler_ = 1;
  std::vector<std::pair<HandlerId, ClaimHandler>> handlers_;
};
