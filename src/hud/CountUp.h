#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hud/StarFill.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Text.h"

// Counts the number that ends a label up from 0 whenever the label's panel is shown, so an award
// ("Awarded Coins : 3") is paid out before the player's eyes. It waits for the shown star fills
// listed in `after`, then counts for `seconds` of real time, easing out. A tap, a click, Enter,
// Space, Escape or pad A/B jumps to the end. The label ends on exactly the text it was given.
class CountUp : public Component {
 public:
  Ref<Text> label;  // the object's own text when unset
  std::vector<Ref<StarFill>> after;
  float seconds = 0.8f;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  bool counting() const { return filling_.running(); }

 private:
  Routine Count();
  void Show(int32_t value);

  RoutineHandle filling_;
  std::string prefix_;  // the label's text before the number
  std::string shown_;   // reused every frame, so counting does not allocate
  int32_t target_ = 0;
  bool skipped_ = false;
};
