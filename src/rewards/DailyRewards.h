#pragma once

#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "rewards/DailyReward.h"
#include "rewards/DailyRewardTile.h"
#include "rewards/RewardCalendar.h"

// The calendar panel of a scene: its reward table (one entry per day, in day order) goes to the
// daily-rewards package when the panel first wakes; the tiles show each day's prize and whether
// it is claimed, claimable today or still to come, and the claim button claims through the
// package. The panel follows the clock while shown, so midnight opens the next day.
class DailyRewards : public Component {
 public:
  std::vector<DailyReward> rewards;
  std::vector<DailyRewardTile> tiles;  // one per entry of `rewards`
  Ref<Button> claimButton;
  Ref<Text> status;  // what the claim button does now, or why it cannot
  Color claimedColor{0.16f, 0.5f, 0.28f, 1.0f};
  Color todayColor{0.95f, 0.62f, 0.08f, 1.0f};
  Color laterColor{0.22f, 0.25f, 0.33f, 1.0f};

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void Claim();

 private:
  void DrawPrizes();
  void Show(const CalendarView& view);
  Color TileColor(const CalendarView& view, int32_t day) const;

  CalendarView shown_;
  double nextCheckAt_ = 0.0;  // real seconds
};
