#pragma once

#include <cstdint>

// The calendar's rule: one claim per local calendar day; the streak goes on while no day is
// missed, starts again at day 1 after a missed day, and starts over after the last day. A claim
// dated before the last one is refused, so that turning the clock back never gives a second
// claim for a day; only a claim changes the state, so a clock set far ahead and back again
// loses nothing.
struct CalendarState {
  int32_t lastDay = 0;      // local day of the last claim
  int32_t streak = 0;       // 1-based calendar day last claimed; 0 before the first claim
  int64_t lastClaimAt = 0;  // wall-clock seconds of the last claim
};

enum class ClaimVerdict {
  Open,                  // `day` may be claimed now
  ClaimedToday,          // today's day is claimed; `day` comes tomorrow
  ClockBeforeLastClaim,  // the clock reads earlier than the last claim
};

struct CalendarView {
  ClaimVerdict verdict = ClaimVerdict::Open;
  int32_t day = 1;             // the day claimable now, or the next one
  int32_t claimedThrough = 0;  // days 1..claimedThrough of this round are claimed

  bool operator==(const CalendarView&) const = default;
};

// `days` is the length of the calendar (1 or more).
CalendarView EvaluateCalendar(const CalendarState& state, int64_t now, int32_t today, int32_t days);
// The state after claiming what `view` offers at `now` on `today`.
CalendarState ClaimDay(const CalendarView& view, int64_t now, int32_t today);
