#include "rewards/RewardCalendar.h"

CalendarView EvaluateCalendar(const CalendarState& state, int64_t now, int32_t today,
                              int32_t days) {
  if (state.streak <= 0) return {ClaimVerdict::Open, 1, 0};
  const int32_t streak = state.streak > days ? days : state.streak;  // the table got shorter
  const int32_t following = streak % days + 1;
  const int32_t shownClaimed = following == 1 ? 0 : streak;
  if (now < state.lastClaimAt) return {ClaimVerdict::ClockBeforeLastClaim, following, streak};
  // A later time on an earlier local day happens when the time zone moves west.
  if (today <= state.lastDay) return {ClaimVerdict::ClaimedToday, following, streak};
  if (int64_t{today} - state.lastDay == 1) return {ClaimVerdict::Open, following, shownClaimed};
  return {ClaimVerdict::Open, 1, 0};  // a day was missed
}

CalendarState ClaimDay(const CalendarView& view, int64_t now, int32_t today) {
  return {today, view.day, now};
}
