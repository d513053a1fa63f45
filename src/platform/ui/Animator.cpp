/*
 * Plays one named state at a time by writing its tweened values into scene objects. Each late
 * update advances the clock, lets at most one transition switch the state, then poses the tracks.
 * Entering a state, by `Play`, a transition or the default, restarts the clock and poses at once.
 * Bool parameters exist only after `Awake` has filled `values_`, so they have to be set later than
 * that.
 */
#include "platform/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace {

float Ease(Easing easing, float t) {
  switch (easing) {
    case Easing::Linear:
      return t;
    case Easing::EaseOut:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Easing::EaseInOut:
      return t * t * (3.0f - 2.0f * t);
    // At t = 0.5 this gives 1 and at t = 1 it is back at 0, so a state that doesn't loop ends
    // holding its `from` values.
    case Easing::Swing:  // out to `to` and back, so that a looping state has no jump
      return 0.5f - 0.5f * std::cos(t * 6.2831853f);
  }
  return t;
}

// `currentState` returns a reference, so the empty name needs an object that outlives the call.
const std::string kNoState;

}  // namespace

void Animator::Awake() {
  values_.clear();
  for (const std::string& name : parameters) values_.emplace_back(name, false);
  // A state already started by `Play` is kept. An unknown default leaves no state playing, without
  // a log line.
  if (current_ == kNone && !defaultState.empty()) Enter(Find(defaultState));
}

const AnimatorState* Animator::current() const {
  // `kNone` is the largest size_t, so this one bounds test also covers having no state.
  return current_ < states.size() ? &states[current_] : nullptr;
}

const AnimatorState* Animator::Find(std::string_view name) const {
  for (const AnimatorState& state : states) {
    if (state.name == name) return &state;
  }
  return nullptr;
}

void Animator::Enter(const AnimatorState* state) {
  // `state` must be null or point into `states`, because the index comes from pointer subtraction.
  current_ = state ? static_cast<size_t>(state - states.data()) : kNone;
  time_ = 0.0f;
  Apply();
}

void Animator::Play(std::string_view state) {
  const AnimatorState* found = Find(state);
  if (!found) {
    Log::Write("Animator: no state \"" + std::string(state) + "\" on " + sceneObject().path());
    return;
  }
  Enter(found);
}

void Animator::SetBool(std::string_view parameter, bool value) {
  for (auto& [name, v] : values_) {
    if (name == parameter) {
      // Only stores the value; transitions read it in the next `LateUpdate`, so a bool set and
      // reset before then triggers nothing.
      v = value;
      return;
    }
  }
  Log::Write("Animator: no parameter \"" + std::string(parameter) + "\" on " +
             sceneObject().path());
}

bool Animator::GetBool(std::string_view parameter) const {
  for (const auto& [name, v] : values_) {
    if (name == parameter) return v;
  }
  return false;
}

const std::string& Animator::currentState() const {
  const AnimatorState* state = current();
  return state ? state->name : kNoState;
}

void Animator::FollowTransitions() {
  const AnimatorState* state = current();
  for (const AnimatorTransition& t : transitions) {
    const bool fromHere = t.from.empty() || (state && state->name == t.from);
    // Skipping the state already playing keeps a bool that stays at its value from restarting that
    // state every frame.
    if (!fromHere || (state && state->name == t.to)) continue;
    // An undeclared parameter reads as false, so a transition waiting for false still fires on it.
    if (GetBool(t.parameter) != t.value) continue;
    // The first match in list order wins; one whose target doesn't exist is passed over for the
    // next.
    if (const AnimatorState* next = Find(t.to)) {
      Enter(next);
      return;
    }
  }
}

void Animator::LateUpdate() {
  time_ += unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  FollowTransitions();
  Apply();
}

void Animator::Apply() const {
  const AnimatorState* state = current();
  if (!state) return;
  // A duration of zero or less goes straight to the end of the easing.
  float t = 1.0f;
  if (state->duration > 0.0f) {
    const float f = time_ / state->duration;
    // With a duration of 0.5 s and 1.25 s elapsed, f is 2.5: a loop is at t = 0.5, while a state
    // that holds stays at 1.
    t = state->loop ? f - std::floor(f) : std::min(f, 1.0f);
  }
  const float eased = Ease(state->easing, t);
  for (const AnimatorTrack& track : state->tracks) ApplyTrack(track, eased);
}

void Animator::ApplyTrack(const AnimatorTrack& track, float t) const {
  const glm::vec3 v = track.from + (track.to - track.from) * t;
  SceneObject* found = track.path.empty() ? &sceneObject() : sceneObject().Find(track.path);
  // A track whose child isn't found is skipped silently; the state's other tracks still run.
  if (!found) return;
  SceneObject& object = *found;
  switch (track.property) {
    case AnimatedProperty::Position:
      if (auto* rect = object.GetComponent<RectTransform>()) {
        rect->anchoredPosition = glm::vec2(v);
      } else {
        object.transform().setLocalPosition(v);
      }
      break;
    case AnimatedProperty::Scale:
      object.transform().setLocalScale(v);
      break;
    case AnimatedProperty::Alpha:
      if (auto* group = object.GetComponent<CanvasGroup>()) group->alpha = v.x;
      break;
    case AnimatedProperty::Rotation:
      // The Euler angles are blended before the rotation is built, so a track from 0 to 360
      // degrees makes a full turn instead of standing still.
      object.transform().setLocalRotation(Transform::FromEuler(v));
      break;
  }
}

namespace {

const ComponentRegistration<Animator> registration(
    "Animator",
    "Simple tweens defined in the scene: named states, bool parameters and transitions between "
    "states.",
    [](auto& type) {
      type.Field("states", &Animator::states,
                 "The states: each tweens position, scale, alpha or rotation of its tracks over "
                 "its duration.")
          .Field("transitions", &Animator::transitions,
                 "Which state follows when a bool parameter takes a value.")
          .Field("parameters", &Animator::parameters, "The bool parameters, all false at first.")
          .Field("defaultState", &Animator::defaultState, "The state played first.")
          .Field("unscaledTime", &Animator::unscaledTime,
                 "Plays in real time, so it also runs while the game is paused.");
    });

}  // namespace
