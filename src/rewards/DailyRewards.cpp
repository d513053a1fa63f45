/*
 * Draws the reward calendar and passes claims on to DailyRewardsService, which owns the state and
 * the rule. Awake() hands over the reward table and draws the prizes, which stay as drawn.
 * Whatever changes with the day goes through Show(), called on enabling, after a claim and when
 * the once-a-second check in Update() finds a different view. The last view shown is kept in
 * shown_ for that comparison.
 */
#include "rewards/DailyRewards.h"

#include <string>

#include "hud/CoinFormat.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "rewards/DailyRewardsService.h"
#include "state/SavedKeys.h"

namespace {

const ComponentRegistration<DailyRewards> registration(
    "DailyRewards",
    "The daily rewards calendar: a tile per day shows its prize and whether it is claimed, today's "
    "or to come; one claim per day.",
    [](auto& type) {
      using D = DailyRewards;
      type.Field("rewards", &D::rewards, "The prize of each day, in day order.")
          .Field("tiles", &D::tiles, "The tile of each day, one per reward.")
          .Field("claimButton", &D::claimButton, "The button that claims today's prize.")
          .Field("status", &D::status, "Tells what the claim button does now, or why it cannot.")
          .Field("claimedColor", &D::claimedColor, "Colour of a claimed day's tile.")
          .Field("todayColor", &D::todayColor, "Colour of today's tile.")
          .Field("laterColor", &D::laterColor, "Colour of a day still to come.")
          .Operation("Claim", &D::Claim, "Claims today's prize.");
    });

// How often a shown panel looks at the clock.
constexpr double kCheckInterval = 1.0;

// In the ClaimedToday case view.day is already the next day: with day 3 of 7 claimed today it is
// 4, giving "Come back tomorrow for day 4".
std::string StatusLine(const CalendarView& view) {
  switch (view.verdict) {
    case ClaimVerdict::Open:
      return "Day " + std::to_string(view.day) + " is ready to claim";
    case ClaimVerdict::ClaimedToday:
      return "Come back tomorrow for day " + std::to_string(view.day);
    case ClaimVerdict::ClockBeforeLastClaim:
      return "Your clock reads earlier than your last claim.\nSet it right to claim again.";
  }
  return {};
}

}  // namespace

void DailyRewards::Awake() {
  // View() takes the calendar's length from this table and counts a single day while it is empty,
  // so the table must arrive before the first view is drawn. The service gets a copy; DrawPrizes()
  // reads the panel's own.
  DailyRewardsService::Get().setRewards(rewards);
  DrawPrizes();
}

void DailyRewards::DrawPrizes() {
  // Stops at the shorter list, so a tile without a reward keeps the look the scene gave it.
  for (size_t i = 0; i < tiles.size() && i < rewards.size(); ++i) {
    if (tiles[i].picture) tiles[i].picture->sprite = rewards[i].sprite;
    SetText(tiles[i].day, "Day " + std::to_string(i + 1));
    const DailyReward& reward = rewards[i];
    SetText(tiles[i].amount, reward.saveKey == keys::Coins.name ? FormatCoins(reward.reward)
                                                                : std::to_string(reward.reward));
  }
}

void DailyRewards::OnEnable() {
  Show(DailyRewardsService::Get().View());
}

void DailyRewards::Update() {
  const double now = Engine::Get().clock().realtime;
  if (now < nextCheckAt_) return;
  // Counted from this check, not from the planned time: a check at 12.4 s sets the next to 13.4 s,
  // and a long pause brings one check, not a burst.
  nextCheckAt_ = now + kCheckInterval;
  const CalendarView view = DailyRewardsService::Get().View();
  if (view != shown_) Show(view);
}

void DailyRewards::Claim() {
  DailyRewardsService& service = DailyRewardsService::Get();
  service.Claim();
  Show(service.View());  // a refused claim shows why
}

// The claimed test comes first. With 7 days and 3 claimed, a new day colours tiles 1 to 3 claimed,
// 4 today and 5 to 7 later. Once day 4 is claimed, view.day is 5 but the verdict is no longer
// Open, so tile 5 stays a later day. After day 7 all tiles show claimed until the next local day
// opens day 1 with none claimed.
Color DailyRewards::TileColor(const CalendarView& view, int32_t day) const {
  if (day <= view.claimedThrough) return claimedColor;
  if (day == view.day && view.verdict == ClaimVerdict::Open) return todayColor;
  return laterColor;
}

void DailyRewards::Show(const CalendarView& view) {
  shown_ = view;
  for (size_t i = 0; i < tiles.size(); ++i) {
    const int32_t day = static_cast<int32_t>(i + 1);
    if (tiles[i].background) tiles[i].background->color = TileColor(view, day);
    const bool claimed = day <= view.claimedThrough;
    // Uses the same test as TileColor(), so the word and the colour agree; change both together.
    const bool today = day == view.day && view.verdict == ClaimVerdict::Open;
    SetText(tiles[i].mark, claimed ? "Claimed" : today ? "Today" : "");
  }
  if (claimButton) claimButton->interactable = view.verdict == ClaimVerdict::Open;
  SetText(status, StatusLine(view));
}
