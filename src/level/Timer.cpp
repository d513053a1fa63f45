/*
 * Splits the game time since Start into three numbers each frame and writes them to the label as
 * one line. When the attempt is over, Update returns first, so the label keeps its last time.
 */
#include "level/Timer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/Time.h"

namespace {

const ComponentRegistration<Timer> registration(
    "Timer",
    "Shows the time spent on the level, in game time, so it stands still while paused and stops "
    "once the level ends.",
    [](auto& type) {
      type.Field("timerLabel", &Timer::timerLabel, "The text that shows the time.");
    });

// Decimal, at least two digits, zero-padded on the left.
char* WriteTwoDigits(char* out, char* end, int32_t value) {
  // to_chars adds no leading zero, so 7 needs one to become "07", while 123 is written in full.
  if (value >= 0 && value < 10) *out++ = '0';
  return std::to_chars(out, end, value).ptr;
}

}  // namespace

void Timer::Start() {
  starttime = Time::time();
  attempt_.Bind(Engine::Get());
}

void Timer::Update() {
  if (attempt_.over()) return;
  const float t = Time::time() - starttime;
  timecount = t;
  minutes = SaturatingFloorToInt(t / 60.0f);
  seconds = SaturatingFloorToInt(std::fmod(t, 60.0f));
  // At t = 83.456 the parts are 1, 23 and 45, shown as "01 : 23 : 45".
  fraction = SaturatingFloorToInt(std::fmod(t * 100.0f, 100.0f));
  if (!timerLabel) return;
  // Formatted on the stack: the label changes every frame.
  std::array<char, 48> buffer;
  // Three int32 parts of at most 11 characters and two separators of 3 take 39 characters, so 48
  // is enough.
  char* const end = buffer.data() + buffer.size();
  char* out = WriteTwoDigits(buffer.data(), end, minutes);
  for (int32_t part : {seconds, fraction}) {
    out = std::copy_n(" : ", 3, out);
    out = WriteTwoDigits(out, end, part);
  }
  timerLabel->setText(std::string_view(buffer.data(), static_cast<size_t>(out - buffer.data())));
}
