#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"

enum class AnimatedProperty : uint8_t { Position, Scale, Alpha, Rotation };
enum class Easing : uint8_t { Linear, EaseOut, EaseInOut, Swing };

template <>
struct EnumNames<AnimatedProperty> {
  static constexpr std::array names{"Position", "Scale", "Alpha", "Rotation"};
};
template <>
struct EnumNames<Easing> {
  static constexpr std::array names{"Linear", "EaseOut", "EaseInOut", "Swing"};
};

// One tweened value of a state. Position is the anchored position of a UI object (the local
// position of any other object), scale the local scale, alpha that of the object's canvas group
// (first component of the vectors), rotation the local rotation as Euler degrees. `path` names a
// child to animate instead of the animator's own object (a limb of a figure).
struct AnimatorTrack {
  AnimatedProperty property = AnimatedProperty::Position;
  std::string path;
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
};

// A named state: its tracks run from `from` to `to` over `duration` seconds, then hold (or start
// over when `loop` is set).
struct AnimatorState {
  std::string name;
  float duration = 0.5f;
  bool loop = false;
  Easing easing = Easing::EaseOut;
  std::vector<AnimatorTrack> tracks;
};

// Goes from state `from` (any state when empty) to state `to`, played from its start, as soon
// as the bool `parameter` equals `value`.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::string parameter;
  bool value = true;
};

template <>
struct RecordFields<AnimatorTrack> {
  static constexpr std::tuple list{
      RecordField{"property", &AnimatorTrack::property,
                  "What the track changes: position, scale, alpha or rotation (Euler degrees)."},
      RecordField{"path", &AnimatorTrack::path,
                  "A child to animate instead of the animator's own object."},
      RecordField{"from", &AnimatorTrack::from,
                  "The value at the state's start (alpha: the first number)."},
      RecordField{"to", &AnimatorTrack::to, "The value at the state's end."}};
};
template <>
struct RecordFields<AnimatorState> {
  static constexpr std::tuple list{
      RecordField{"name", &AnimatorState::name, "The state's name."},
      RecordField{"duration", &AnimatorState::duration, "Seconds the tracks take."},
      RecordField{"loop", &AnimatorState::loop, "Starts over when done instead of holding."},
      RecordField{"easing", &AnimatorState::easing, "How the tracks ease from start to end."},
      RecordField{"tracks", &AnimatorState::tracks, "The values the state changes."}};
};
template <>
struct RecordFields<AnimatorTransition> {
  static constexpr std::tuple list{
      RecordField{"from", &AnimatorTransition::from, "The state it leaves (empty: any state)."},
      RecordField{"to", &AnimatorTransition::to, "The state it plays from its start."},
      RecordField{"parameter", &AnimatorTransition::parameter, "The bool parameter watched."},
      RecordField{"value", &AnimatorTransition::value,
                  "The parameter's value that starts the transition."}};
};

// Simple tweens defined in the scene: named states, bool parameters and transitions between
// states. It advances after the frame updates (in real time when `unscaledTime` is set, so that
// it also plays while the game is paused); while disabled it holds its last pose.
class Animator : public Component {
 public:
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::vector<std::string> parameters;  // bools, all false at first
  std::string defaultState;
  bool unscaledTime = false;

  // Plays the state from its start; unknown names are logged and ignored.
  void Play(std::string_view state);
  void SetBool(std::string_view parameter, bool value);
  bool GetBool(std::string_view parameter) const;

  const std::string& currentState() const;
  float stateTime() const { return time_; }

  void Awake() override;
  void LateUpdate() override;

 private:
  const AnimatorState* Find(std::string_view name) const;
  const AnimatorState* current() const;
  void Enter(const AnimatorState* state);
  void FollowTransitions();
  void Apply() const;
  void ApplyTrack(const AnimatorTrack& track, float t) const;

  size_t current_ = kNone;  // index into states
  static constexpr size_t kNone = static_cast<size_t>(-1);
  float time_ = 0.0f;
  std::vector<std::pair<std::string, bool>> values_;
};
