/*
 * Shows a toggle's state as a knob position and a track colour. Enabling reads the saved setting
 * into the toggle and jumps straight to the matching pose; after that each update compares the
 * toggle with `shown_` and moves the pose towards it, so a change from any source is picked up by
 * polling. Without a toggle on the object both steps do nothing.
 */
#include "platform/ui/AnimatedSwitch.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"

namespace {

const ComponentRegistration<AnimatedSwitch> registration(
    "AnimatedSwitch",
    "A sliding on/off switch over a toggle: takes its state from the save when shown, then its "
    "knob slides and the track changes colour.",
    [](auto& type) {
      using A = AnimatedSwitch;
      type.Field("key", &A::key, "The saved setting the switch shows (0 means on).")
          .Field("knob", &A::knob, "The knob that slides.")
          .Field("track", &A::track, "The track that takes the state's colour.")
          .Field("onPosition", &A::onPosition, "The knob's anchored position when on.")
          .Field("offPosition", &A::offPosition, "The knob's anchored position when off.")
          .Field("onColor", &A::onColor, "The track's colour when on.")
          .Field("offColor", &A::offColor, "The track's colour when off.")
          .Field("slideSeconds", &A::slideSeconds, "Seconds the knob takes to slide.");
    });

}  // namespace

void AnimatedSwitch::OnEnable() {
  toggle_ = sceneObject().GetComponent<Toggle>();
  Toggle* toggle = toggle_.get();
  if (!toggle) return;
  const Prefs* prefs = Prefs::Current();
  // With no prefs or an empty key the toggle keeps the state it already has.
  if (prefs && !key.empty()) toggle->SetIsOnWithoutNotify(prefs->GetInt(key) == 0);
  shown_ = toggle->isOn() ? 1.0f : 0.0f;
  Place(shown_);
}

void AnimatedSwitch::Update() {
  const Toggle* toggle = toggle_.get();
  if (!toggle) return;
  const float target = toggle->isOn() ? 1.0f : 0.0f;
  if (shown_ == target) return;
  // Menus run paused (time scale 0), so the knob slides in real time.
  const float step = slideSeconds > 0.0f ? Time::unscaledDeltaTime() / slideSeconds : 1.0f;
  // The step is a fraction of the whole travel: at 0.15 s a 0.03 s frame moves the knob by 0.2.
  // Clamping lands exactly on the target, which the equality test above needs to stop the slide.
  shown_ = target > shown_ ? std::min(target, shown_ + step) : std::max(target, shown_ - step);
  Place(shown_);
}

void AnimatedSwitch::Place(float t) const {
  if (RectTransform* rect = knob.get()) {
    rect->anchoredPosition = offPosition + (onPosition - offPosition) * t;
  }
  if (Image* image = track.get()) image->color = Lerp(offColor, onColor, t);
}
