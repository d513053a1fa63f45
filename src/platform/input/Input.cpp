/*
 * Turns device events, which arrive at any moment, into input that holds still for a frame. Event
 * methods such as KeyDown, MouseButton and FingerDown update the held state and set "since poll"
 * latches, so a press shorter than a frame is not lost. PollInput then moves the latches into the
 * frame's snapshot, clears them, and advances the smoothed axes, the navigation repeat and the
 * touches, in that order. The static getters forward to the current engine's Input and give a
 * neutral answer when no engine runs. Stick and trigger values are the exception to the snapshot:
 * they are read as last set.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {

// Keyboard axes move toward their target at this rate per second and fall back at the same rate.
constexpr float kAxisSensitivity = 3.0f;
// Scales mouse movement and wheel steps alike: a mouse delta of 20 reads as an axis value of 2.
constexpr float kPointerAxisScale = 0.1f;
// The left stick counts as a navigation press beyond this push.
constexpr float kStickStep = 0.5f;
// Seconds a direction stays held before it first repeats; kRepeatInterval is the gap between later
// repeats.
constexpr float kRepeatDelay = 0.4f;
constexpr float kRepeatInterval = 0.12f;

// Lands exactly on the target once it is within one step, so a value never overshoots or jitters
// around it.
float MoveTowards(float value, float target, float maxStep) {
  if (std::abs(target - value) <= maxStep) return target;
  return value + (target > value ? maxStep : -maxStep);
}

// On a tie the first argument wins: keys at 1 against a stick at -1 give 1.
float LargerMagnitude(float a, float b) {
  return std::abs(a) >= std::abs(b) ? a : b;
}

// Cuts small values to zero but does not rescale the rest, so output jumps from 0 to the threshold
// itself.
float DeadZone(float v) {
  return std::abs(v) < Input::kStickDeadZone ? 0.0f : v;
}

KeyCode KeyOfButton(GamepadButton button) {
  switch (button) {
    case GamepadButton::South:
      return KeyCode::Space;
    case GamepadButton::West:
      return KeyCode::R;
    case GamepadButton::North:
      return KeyCode::C;
    case GamepadButton::Start:
      return KeyCode::Escape;
    default:
      // KeyDown and KeyUp ignore None, so the remaining buttons act only as pad buttons.
      return KeyCode::None;
  }
}

// Guards the three-element mouse arrays; any other button number reads as not pressed and its
// events are dropped.
bool ValidButton(int button) {
  return button >= 0 && button < 3;
}

void WarnUnknownAxis(std::string_view name) {
  Log::Write("Input: no axis named \"" + std::string(name) + "\"");
}

}  // namespace

Input::Input(Engine& engine) : engine_(engine) {}

bool Input::GetButton(GamepadButton b) {
  const Input* in = Current();
  return in && in->button(b);
}
bool Input::GetButtonDown(GamepadButton b) {
  const Input* in = Current();
  return in && in->buttonDown(b);
}

Input* Input::Current() {
  Engine* engine = Engine::Current();
  // The first query adds the Input subsystem if the engine has none yet.
  return engine ? &engine->GetOrAddSubsystem<Input>() : nullptr;
}

bool Input::GetKey(KeyCode k) {
  const Input* in = Current();
  return in && in->key(k);
}
bool Input::GetKeyDown(KeyCode k) {
  const Input* in = Current();
  return in && in->keyDown(k);
}
bool Input::FocusLost() {
  const Input* in = Current();
  return in && in->focusLost();
}
bool Input::GetKeyUp(KeyCode k) {
  const Input* in = Current();
  return in && in->keyUp(k);
}
float Input::GetAxis(std::string_view name) {
  const Input* in = Current();
  return in ? in->axis(name) : 0.0f;
}
float Input::GetAxisRaw(std::string_view name) {
  const Input* in = Current();
  return in ? in->axisRaw(name) : 0.0f;
}
bool Input::GetMouseButton(int button) {
  const Input* in = Current();
  return in && in->mouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
  const Input* in = Current();
  return in && in->mouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
  const Input* in = Current();
  return in && in->mouseButtonUp(button);
}
glm::vec2 Input::mousePosition() {
  const Input* in = Current();
  return in ? in->pointerPosition() : glm::vec2(0.0f);
}
int32_t Input::touchCount() {
  const Input* in = Current();
  return in ? static_cast<int32_t>(in->touches().size()) : 0;
}
Touch Input::GetTouch(int32_t index) {
  const Input* in = Current();
  // The index is a place in this frame's list, not a finger id; out of range gives a default
  // Touch.
  if (!in || index < 0 || index >= static_cast<int32_t>(in->touches().size())) return {};
  return in->touches()[static_cast<size_t>(index)];
}
glm::vec3 Input::acceleration() {
  const Input* in = Current();
  return in ? in->deviceAcceleration() : glm::vec3(0.0f);
}

// Opposite keys cancel to 0, and holding both keys for one direction still counts as 1.
float Input::KeyPair(KeyCode plus, KeyCode minus, KeyCode plusAlt, KeyCode minusAlt) const {
  const bool p = key(plus) || key(plusAlt);
  const bool m = key(minus) || key(minusAlt);
  return static_cast<float>(p) - static_cast<float>(m);
}

float Input::StickHorizontal() const {
  // Only the pad goes through the dead zone; the on-screen stick counts from its smallest push.
  return LargerMagnitude(DeadZone(pad_[static_cast<size_t>(GamepadAxis::LeftX)]), screenStick_.x);
}

float Input::StickVertical() const {
  // Stick up reads negative on the device; the right trigger drives, the left one brakes.
  const float stick = -DeadZone(pad_[static_cast<size_t>(GamepadAxis::LeftY)]);
  // The triggers work against each other: right at 0.75 and left at 0.25 give 0.5.
  const float triggers = pad_[static_cast<size_t>(GamepadAxis::RightTrigger)] -
                         pad_[static_cast<size_t>(GamepadAxis::LeftTrigger)];
  return LargerMagnitude(LargerMagnitude(stick, DeadZone(triggers)), screenStick_.y);
}

float Input::axis(std::string_view name) const {
  if (name == "Horizontal") return LargerMagnitude(horizontal_.value, StickHorizontal());
  if (name == "Vertical") return LargerMagnitude(vertical_.value, StickVertical());
  if (name == "Mouse X") return mouseDelta_.x * kPointerAxisScale;
  if (name == "Mouse Y") return mouseDelta_.y * kPointerAxisScale;
  if (name == "Mouse ScrollWheel") return wheelFrame_ * kPointerAxisScale;
  // An unknown name logs on each call and reads as 0.
  WarnUnknownAxis(name);
  return 0.0f;
}

float Input::axisRaw(std::string_view name) const {
  if (name == "Horizontal") return LargerMagnitude(KeysHorizontal(), StickHorizontal());
  if (name == "Vertical") return LargerMagnitude(KeysVertical(), StickVertical());
  // Only the two key-driven axes have an unsmoothed form; other names, unknown ones included, are
  // answered by axis().
  return axis(name);
}

// The arrows always steer and drive; the player's driving keys beside them.
float Input::KeysHorizontal() const {
  return KeyPair(KeyCode::RightArrow, KeyCode::LeftArrow, DriveKeyOf(DriveKey::Right),
                 DriveKeyOf(DriveKey::Left));
}

float Input::KeysVertical() const {
  return KeyPair(KeyCode::UpArrow, KeyCode::DownArrow, DriveKeyOf(DriveKey::Forward),
                 DriveKeyOf(DriveKey::Back));
}

std::string Input::KeyLabel(KeyCode k) const {
  return keyLabeler_ ? keyLabeler_(k) : std::string(KeyName(k));
}

KeyCode Input::FirstKeyDown() const {
  // Starts past index 0 and returns the lowest key code when several keys went down in the same
  // frame.
  for (size_t k = 1; k < kKeyCount; ++k) {
    if (downFrame_[k]) return static_cast<KeyCode>(k);
  }
  return KeyCode::None;
}

bool Input::mouseButton(int button) const {
  return ValidButton(button) && mouseHeldFrame_[static_cast<size_t>(button)];
}
bool Input::mouseButtonDown(int button) const {
  return ValidButton(button) && mouseDownFrame_[static_cast<size_t>(button)];
}
bool Input::mouseButtonUp(int button) const {
  return ValidButton(button) && mouseUpFrame_[static_cast<size_t>(button)];
}

void Input::KeyDown(KeyCode k) {
  if (k == KeyCode::None || held_[Index(k)]) return;  // key repeat
  held_[Index(k)] = true;
  // Stays set even if the key is released before the next poll, so the frame still sees the press.
  pressedSincePoll_[Index(k)] = true;
  CountPress(InputSource::Keyboard);
}

void Input::KeyUp(KeyCode k) {
  // A release without a matching press leaves no trace.
  if (k == KeyCode::None || !held_[Index(k)]) return;
  held_[Index(k)] = false;
  releasedSincePoll_[Index(k)] = true;
}

// Both latches end up set, so the next poll reports the press and the release in the same frame.
void Input::Tap(KeyCode k) {
  KeyDown(k);
  KeyUp(k);
}

void Input::MouseMoved(glm::vec2 position) {
  mouse_ = position;
  mousePresent_ = true;
  if (Pointer* p = FindPointer(true, 0)) p->position = position;
}

void Input::MouseButton(int button, bool down) {
  if (!ValidButton(button)) return;
  const auto b = static_cast<size_t>(button);
  // Repeated reports of the same state stop here, which also lets ReleaseAll release buttons that
  // are not held.
  if (mouseHeld_[b] == down) return;
  mouseHeld_[b] = down;
  (down ? mousePressedSincePoll_ : mouseReleasedSincePoll_)[b] = true;
  if (down) CountPress(InputSource::Mouse);
  if (button != 0) return;
  // On desktop the left button is a finger.
  if (down) {
    PressPointer(true, 0, mouse_);
  } else {
    ReleasePointer(FindPointer(true, 0), mouse_);
  }
}

void Input::MouseWheel(float steps) {
  wheelSincePoll_ += steps;
}

void Input::FingerDown(int64_t finger, glm::vec2 position) {
  PressPointer(false, finger, position);
  CountPress(InputSource::Finger);
}

void Input::FingerMoved(int64_t finger, glm::vec2 position) {
  if (Pointer* p = FindPointer(false, finger)) p->position = position;
}

void Input::FingerUp(int64_t finger, glm::vec2 position) {
  ReleasePointer(FindPointer(false, finger), position);
}

void Input::SetGamepadAxis(GamepadAxis axis, float value) {
  // Clamping does not remove a NaN, so values that are not finite are dropped and the axis keeps
  // its last one.
  if (axis == GamepadAxis::Count || !std::isfinite(value)) return;
  float& held = pad_[static_cast<size_t>(axis)];
  const bool wasOut = std::abs(held) > kStickDeadZone;
  held = std::clamp(value, -1.0f, 1.0f);
  // Counts a press only when the axis leaves the dead zone, not for each report while it is
  // pushed.
  if (!wasOut && std::abs(held) > kStickDeadZone) CountPress(InputSource::Gamepad);
}

void Input::SetScreenStick(glm::vec2 value) {
  if (!std::isfinite(value.x) || !std::isfinite(value.y)) return;
  screenStick_ = glm::clamp(value, glm::vec2(-1.0f), glm::vec2(1.0f));
}

void Input::SetGamepadButton(GamepadButton button, bool down) {
  if (button >= GamepadButton::Count) return;
  // Must look at `padHeld_` before the next line overwrites it, or a new press could not be told
  // from a repeated report.
  if (down && !padHeld_[Index(button)]) padPressedSincePoll_[Index(button)] = true;
  padHeld_[Index(button)] = down;
  const KeyCode k = KeyOfButton(button);
  if (down) {
    KeyDown(k);
    CountPress(InputSource::Gamepad);  // the pad's, not the key's it stands for
  } else {
    KeyUp(k);
  }
}

void Input::SetAcceleration(glm::vec3 gravityUnits) {
  acceleration_ = gravityUnits;
}

void Input::ReleaseAll() {
  // Goes through the normal release path, so the next poll reports these keys as released instead
  // of having them vanish.
  for (size_t i = 0; i < kKeyCount; ++i) KeyUp(static_cast<KeyCode>(i));
  for (int b = 0; b < 3; ++b) MouseButton(b, false);
  for (Pointer& p : pointers_) {
    // Ends each touch where it last was; PollPointers still has to report the end before the slot
    // is free.
    if (p.inUse) ReleasePointer(&p, p.position);
  }
  pad_.fill(0.0f);
  padHeld_.reset();
}

void Input::FocusLostNow() {
  ReleaseAll();
  // Held until the next poll, which shows it for one frame.
  focusLostSincePoll_ = true;
}

Input::Pointer* Input::FindPointer(bool fromMouse, int64_t finger) {
  for (Pointer& p : pointers_) {
    // Released pointers are skipped, so a finger that lifts and lands again between two polls gets
    // a slot of its own. The mouse has a single pointer, so its finger number is not compared.
    if (p.inUse && !p.released && p.fromMouse == fromMouse && (fromMouse || p.finger == finger)) {
      return &p;
    }
  }
  return nullptr;
}

void Input::PressPointer(bool fromMouse, int64_t finger, glm::vec2 position) {
  if (FindPointer(fromMouse, finger)) return;
  // Takes the first free slot; when all are in use the press is dropped, and later moves of that
  // finger find nothing.
  for (Pointer& p : pointers_) {
    if (p.inUse) continue;
    p = Pointer{true, fromMouse, finger, true, false, position, position};
    return;
  }
}

void Input::ReleasePointer(Pointer* pointer, glm::vec2 position) {
  if (!pointer) return;
  pointer->position = position;
  // The slot stays in use, because PollPointers has yet to report the touch as ended.
  pointer->released = true;
}

void Input::SmoothedAxis::Step(float target, float dt) {
  // Reversing snaps through zero, so that steering left after right does not drag.
  if (target != 0.0f && value != 0.0f && (target > 0.0f) != (value > 0.0f)) value = 0.0f;
  // At 3 per second a full push takes a third of a second. Reversing from 0.8 to a target of -1
  // with a step of 0.02 s gives 0 above, then -0.06 here.
  value = MoveTowards(value, target, kAxisSensitivity * dt);
}

bool Input::Repeater::Step(bool down, bool pressed, float dt) {
  if (!down) {
    held = false;
    return false;
  }
  // A fresh press fires and restarts the delay even when the release before it fell between two
  // polls.
  if (!held || pressed) {
    held = true;
    heldFor = 0.0f;
    nextAt = kRepeatDelay;
    return true;
  }
  heldFor += dt;
  if (heldFor < nextAt) return false;
  // A long frame fires once, not a burst.
  nextAt = std::max(nextAt + kRepeatInterval, heldFor);
  return true;
}

// Pairs each direction with its arrow key and its pad button; the stick is tested apart, in
// NavigationHeld.
Input::NavigationKeys Input::KeysOf(NavigationStep step) {
  switch (step) {
    case NavigationStep::Up:
      return {KeyCode::UpArrow, GamepadButton::DPadUp};
    case NavigationStep::Down:
      return {KeyCode::DownArrow, GamepadButton::DPadDown};
    case NavigationStep::Left:
      return {KeyCode::LeftArrow, GamepadButton::DPadLeft};
    case NavigationStep::Right:
      return {KeyCode::RightArrow, GamepadButton::DPadRight};
    case NavigationStep::None:
      break;
  }
  return {KeyCode::None, GamepadButton::Count};
}

bool Input::NavigationHeld(NavigationStep step) const {
  const float x = pad_[static_cast<size_t>(GamepadAxis::LeftX)];
  const float y = pad_[static_cast<size_t>(GamepadAxis::LeftY)];  // up reads negative
  // Whatever is not Up, Down or Left tests the stick to the right, so None must not be passed. A
  // diagonal push of x 0.7 and y -0.7 holds both Right and Up.
  const bool stick = step == NavigationStep::Up     ? y < -kStickStep
                     : step == NavigationStep::Down ? y > kStickStep
                     : step == NavigationStep::Left ? x < -kStickStep
                                                    : x > kStickStep;
  const NavigationKeys keys = KeysOf(step);
  return stick || key(keys.key) || button(keys.button);
}

// Of the directions that fire in one frame, the first in the order up, down, left, right wins.
void Input::PollNavigation(float dt) {
  step_ = NavigationStep::None;
  for (size_t i = 0; i < repeaters_.size(); ++i) {
    const auto direction = static_cast<NavigationStep>(i + 1);
    const NavigationKeys keys = KeysOf(direction);
    const bool pressed = keyDown(keys.key) || buttonDown(keys.button);
    // Step stands first so that each repeater advances even after a direction has won; with the
    // operands swapped, the timers of the others would stall.
    if (repeaters_[i].Step(NavigationHeld(direction), pressed, dt) &&
        step_ == NavigationStep::None) {
      step_ = direction;
    }
  }
}

void Input::PollInput() {
  // Copied before the resets below, so each latched press or release shows in exactly one frame.
  downFrame_ = pressedSincePoll_;
  upFrame_ = releasedSincePoll_;
  pressedSincePoll_.reset();
  releasedSincePoll_.reset();
  padDownFrame_ = padPressedSincePoll_;
  // A button pressed and released between two polls still counts as held for this one frame.
  padFrame_ = padHeld_ | padPressedSincePoll_;
  padPressedSincePoll_.reset();
  for (size_t b = 0; b < 3; ++b) {
    mouseDownFrame_[b] = std::exchange(mousePressedSincePoll_[b], false);
    mouseUpFrame_[b] = std::exchange(mouseReleasedSincePoll_[b], false);
    // As with the pad, a click shorter than a frame reads as held once.
    mouseHeldFrame_[b] = mouseHeld_[b] || mouseDownFrame_[b];
  }
  // Must be taken before `polledMouse_` moves up to the current position, or the delta would be
  // zero.
  mouseDelta_ = mouse_ - polledMouse_;
  polledMouse_ = mouse_;
  wheelFrame_ = std::exchange(wheelSincePoll_, 0.0f);
  focusLostFrame_ = std::exchange(focusLostSincePoll_, false);
  polledPressAt_ = pressAt_;
  // Unscaled time keeps axes and menu navigation moving while the time scale is 0.
  const float dt = engine_.clock().unscaledDeltaTime;
  horizontal_.Step(KeysHorizontal(), dt);
  vertical_.Step(KeysVertical(), dt);
  PollNavigation(dt);
  PollPointers();
}

void Input::PollPointers() {
  touches_.clear();
  for (size_t i = 0; i < pointers_.size(); ++i) {
    Pointer& p = pointers_[i];
    if (!p.inUse) continue;
    Touch touch;
    // The slot's index, not the device's finger number: it stays the same for the whole touch and
    // is reused once the slot is free.
    touch.fingerId = static_cast<int32_t>(i);
    touch.position = p.position;
    if (p.began) {
      // A tap that began and ended between two polls still shows Began, then Ended.
      p.began = false;
      touch.phase = TouchPhase::Began;
    } else {
      // Measured from the position at the previous poll: a finger polled at x 14 and now at x 20
      // has moved by 6.
      touch.deltaPosition = p.position - p.polled;
      if (p.released) {
        touch.phase = TouchPhase::Ended;
        // Frees the slot only now that the end is being reported, so Ended appears once.
        p.inUse = false;
      } else {
        touch.phase =
            touch.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
      }
    }
    // Also done for a touch that just began, so movement before its first poll is not counted in
    // the next delta.
    p.polled = p.position;
    touches_.push_back(touch);
  }
}
