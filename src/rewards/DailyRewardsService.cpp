/*
 * Joins the pure calendar rule of EvaluateCalendar() and ClaimDay() to the clock, the preferences
 * store and the claim handlers. The state is loaded afresh for each View() and Claim(), so the
 * store is its only home and nothing cached can go stale. Claim() evaluates, saves and then
 * notifies, in that order.
 */
#include "rewards/DailyRewardsService.h"

#include <charconv>

#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/WallClock.h"

namespace {

// The store keeps 32-bit ints; a claim time needs 64 bits, so it is kept as decimal text.
int64_t ParseSeconds(const std::string& text) {
  int64_t value = 0;
  // from_chars leaves value untouched when it finds no number or one out of range, so an empty or
  // unreadable text gives 0.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

DailyRewardsService::DailyRewardsService(Engine&) : clock_(&WallClock::System()) {}

DailyRewardsService& DailyRewardsService::Get() {
  return Engine::Get().GetOrAddSubsystem<DailyRewardsService>();
}

// Unlike Get(), never creates the service, and copes with no engine running.
DailyRewardsService* DailyRewardsService::Find() {
  Engine* engine = Engine::Current();
  return engine ? engine->FindSubsystem<DailyRewardsService>() : nullptr;
}

void DailyRewardsService::setClock(const WallClock* clock) {
  // Only the pointer is kept: a clock passed in must outlive its use here.
  clock_ = clock ? clock : &WallClock::System();
}

const DailyReward& DailyRewardsService::GetReward(int32_t day) const {
  // Day 0 or less wraps to a huge index, so at() throws for it just as for a day past the table's
  // end.
  return rewards_.at(static_cast<size_t>(day - 1));
}

CalendarState DailyRewardsService::LoadState() const {
  const Prefs* prefs = Prefs::Current();
  // The default state has streak 0, which the rule reads as day 1 open.
  if (!prefs) return {};
  return {prefs->GetInt(Key("lastDay")), prefs->GetInt(Key("streak")),
          ParseSeconds(prefs->GetString(Key("lastClaimAt")))};
}

void DailyRewardsService::SaveState(const CalendarState& state) const {
  Prefs* prefs = Prefs::Current();
  if (!prefs) return;
  prefs->SetInt(Key("lastDay"), state.lastDay);
  prefs->SetInt(Key("streak"), state.streak);
  prefs->SetString(Key("lastClaimAt"), std::to_string(state.lastClaimAt));
  prefs->Flush();
}

CalendarView DailyRewardsService::View() const {
  const int64_t now = clock_->Now();
  const int32_t days = static_cast<int32_t>(rewards_.size());
  // The rule takes a remainder by the length, so an empty table must not pass 0.
  return EvaluateCalendar(LoadState(), now, clock_->LocalDay(now), days > 0 ? days : 1);
}

bool DailyRewardsService::Claim() {
  if (rewards_.empty()) return false;
  // One reading of the clock serves both the verdict and the saved state. With lastDay 100, streak
  // 3 and 7 rewards, a claim on day 101 is Open for day 4 and saves lastDay 101, streak 4.
  const int64_t now = clock_->Now();
  const int32_t today = clock_->LocalDay(now);
  const CalendarView view =
      EvaluateCalendar(LoadState(), now, today, static_cast<int32_t>(rewards_.size()));
  if (view.verdict != ClaimVerdict::Open) return false;
  SaveState(ClaimDay(view, now, today));
  // A handler may unsubscribe itself: call a copy.
  const auto handlers = handlers_;
  // The state is saved by now, so a handler that calls View() sees this claim. A handler removed
  // during the loop is still called this time, since the copy holds it.
  for (const auto& [id, handler] : handlers) handler(view.day);
  return true;
}

DailyRewardsService::HandlerId DailyRewardsService::AddClaimHandler(ClaimHandler handler) {
  handlers_.emplace_back(nextHandler_, std::move(handler));
  return nextHandler_++;
}

void DailyRewardsService::RemoveClaimHandler(HandlerId id) {
  std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
}
