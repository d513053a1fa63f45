/*
 * Splits a label into a fixed prefix and its trailing number, then rewrites that number frame by
 * frame until it reaches its target. OnEnable parses the text and starts the routine, Update only
 * raises skipped_, and Count reads that flag to cut short both its wait and its loop. OnDisable
 * has to write the final number itself: a stopped routine never reaches its last Show, and the
 * next OnEnable would take a half-counted number for the target.
 */
#include "hud/CountUp.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"

namespace {

const ComponentRegistration<CountUp> registration(
    "CountUp",
    "Counts the number at the end of a label up from 0 when its panel shows; a tap or key jumps to "
    "the end.",
    [](auto& type) {
      type.Field("label", &CountUp::label,
                 "The text whose number counts up (the object's own text when unset).")
          .Field("after", &CountUp::after, "Star fills to wait for before counting.")
          .Field("seconds", &CountUp::seconds, "How long the count takes, in real seconds.");
    });

bool SkipPressed() {
  for (KeyCode key : {KeyCode::Return, KeyCode::Space, KeyCode::Escape}) {
    if (Input::GetKeyDown(key)) return true;
  }
  for (int32_t i = 0; i < Input::touchCount(); ++i) {
    if (Input::GetTouch(i).phase == TouchPhase::Began) return true;
  }
  return Input::GetMouseButtonDown(0) || Input::GetButtonDown(GamepadButton::South) ||
         Input::GetButtonDown(GamepadButton::East);
}

bool AnyFilling(const std::vector<Ref<StarFill>>& fills) {
  return std::any_of(fills.begin(), fills.end(), [](const Ref<StarFill>& fill) {
    return fill && fill->isActiveAndEnabled() && fill->filling();
  });
}

}  // namespace

void CountUp::OnEnable() {
  if (!label) label = sceneObject().GetComponent<Text>();
  Text* text = label.get();
  if (!text) return;
  const std::string& content = text->text();
  // In "Awarded Coins : 3" the last non-digit is at 15, so digits is 16. A minus sign falls into
  // the prefix, so value is never negative.
  const size_t digits = content.find_last_not_of("0123456789") + 1;  // npos + 1 is 0
  int32_t value = 0;
  const auto [end, error] =
      std::from_chars(content.data() + digits, content.data() + content.size(), value);
  // A number too large for int32_t sets error, and the label keeps its text.
  if (digits == content.size() || error != std::errc() || end != content.data() + content.size()) {
    return;  // no whole number at the end to count
  }
  // Copied before Show(0) replaces the text that content refers to.
  prefix_.assign(content, 0, digits);
  target_ = value;
  skipped_ = false;
  Show(0);
  filling_ = StartRoutine(Count());
}

void CountUp::OnDisable() {
  if (!counting()) return;
  StopRoutine(filling_);
  Show(target_);
}

void CountUp::Update() {
  if (counting() && SkipPressed()) skipped_ = true;
}

Routine CountUp::Count() {
  while (!skipped_ && AnyFilling(after)) co_await WaitForNextFrame{};
  // The floor keeps the division below from dividing by zero when seconds is 0.
  const float length = std::max(seconds, 0.01f);
  for (float elapsed = 0.0f; !skipped_ && elapsed < length; elapsed += Time::unscaledDeltaTime()) {
    const double t = elapsed / length;
    // Halfway, t = 0.5 gives 0.75, so a target of 100 already shows 75.
    const double eased = 1.0 - (1.0 - t) * (1.0 - t);  // quick at first, settling on the award
    Show(static_cast<int32_t>(std::floor(eased * static_cast<double>(target_))));
    co_await WaitForNextFrame{};
  }
  Show(target_);
}

void CountUp::Show(int32_t value) {
  Text* text = label.get();
  if (!text) return;
  // The longest int32_t takes 11 characters with its sign, so to_chars cannot run out of room.
  std::array<char, 12> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  shown_.assign(prefix_);
  shown_.append(digits.data(), end);
  text->setText(shown_);
}
