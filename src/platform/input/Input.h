#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Subsystem.h"
#include "platform/input/KeyCode.h"

class Engine;

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

// One finger (or the mouse, on desktop) as seen in this frame. Positions are pixels of the
// drawable, from the lower-left corner, y up.
struct Touch {
  int32_t fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};  // movement since the last frame
  TouchPhase phase = TouchPhase::Began;
};

enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
enum class GamepadButton : uint8_t {
  South,
  East,
  West,
  North,
  Start,
  Back,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  Count
};

// What a press came from: a finger on the screen, the mouse, the keyboard or a gamepad.
enum class InputSource : uint8_t { Finger, Mouse, Keyboard, Gamepad, Count };

// The four keys the keyboard drives with beside the arrows, which the game may change (the
// player's choice); W/A/S/D until it does.
enum class DriveKey : uint8_t { Forward, Back, Left, Right, Count };
constexpr size_t kDriveKeyCount = static_cast<size_t>(DriveKey::Count);
using DriveKeys = std::array<KeyCode, kDriveKeyCount>;
inline constexpr DriveKeys kDefaultDriveKeys{KeyCode::W, KeyCode::S, KeyCode::A, KeyCode::D};

// A step of menu navigation: arrows, the D-pad or the left stick.
enum class NavigationStep : uint8_t { None, Up, Down, Left, Right };

// Keys, named axes, the pointer, touches and the device's acceleration, sampled once per frame
// at the input poll. Device events from the window and scripted input from tests go through the
// same feed functions and take effect at the next poll, so a test drives exactly the path a
// player does.
//
// Axes: "Horizontal" and "Vertical" (arrows, the driving keys and the left stick; keys are
// smoothed toward their target and snap back through zero when reversed), "Mouse X" and
// "Mouse Y" (pointer movement this frame × 0.1), "Mouse ScrollWheel" (wheel steps this frame
// × 0.1).
// Gamepad buttons act as the keys the game reads: South = Space, West = R, North = C,
// Start = Escape. East is no key: the menus read it as "back".
//
// Navigation: the arrow keys, the D-pad and the left stick pushed past half way step once when
// pressed, then again after 0.4 s held and every 0.12 s after that, in real time (menus run with
// the game paused).
class Input : public Subsystem {
 public:
  static constexpr int kMaxPointers = 10;
  static constexpr float kStickDeadZone = 0.19f;

  explicit Input(Engine& engine);

  // --- For game code: the running engine's input ----------------------------------------
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static glm::vec2 mousePosition();
  static int32_t touchCount();
  static Touch GetTouch(int32_t index);
  static glm::vec3 acceleration();
  static bool GetButton(GamepadButton button);
  static bool GetButtonDown(GamepadButton button);
  // The window lost the focus, or the page was hidden, since the previous frame.
  static bool FocusLost();
  static Input* Current();

  // --- Frame state of this instance ---------------------------------------------------------
  bool key(KeyCode k) const { return held_[Index(k)] || downFrame_[Index(k)]; }
  bool keyDown(KeyCode k) const { return downFrame_[Index(k)]; }
  bool keyUp(KeyCode k) const { return upFrame_[Index(k)]; }
  float axis(std::string_view name) const;
  float axisRaw(std::string_view name) const;
  bool mouseButton(int button) const;
  bool mouseButtonDown(int button) const;
  bool mouseButtonUp(int button) const;
  glm::vec2 pointerPosition() const { return polledMouse_; }
  const std::vector<Touch>& touches() const { return touches_; }
  glm::vec3 deviceAcceleration() const { return acceleration_; }
  bool button(GamepadButton b) const { return b < GamepadButton::Count && padFrame_[Index(b)]; }
  bool buttonDown(GamepadButton b) const {
    return b < GamepadButton::Count && padDownFrame_[Index(b)];
  }
  NavigationStep navigationStep() const { return step_; }
  bool focusLost() const { return focusLostFrame_; }
  // A key, the D-pad or the left stick holds the direction down.
  bool NavigationHeld(NavigationStep step) const;
  // The mouse has moved over the window at least once (a phone has no hovering pointer).
  bool mousePresent() const { return mousePresent_; }
  // The number of the latest press from `source`, counting every press of every source from 1
  // (0: none yet), as of this frame's poll: the largest of several is the one used last. A
  // gamepad stick counts as pressed when it leaves its dead zone.
  uint64_t lastPress(InputSource source) const {
    return source < InputSource::Count ? polledPressAt_[Index(source)] : 0;
  }
  // A touch screen is the device's only input (a phone or a tablet), as the platform found it.
  bool touchOnlyDevice() const { return touchOnlyDevice_; }
  // The key pressed this frame that comes first in KeyCode order, or None (a key being chosen).
  KeyCode FirstKeyDown() const;
  // What the key is called on the player's keyboard layout (the key left of E reads "Z" on an
  // AZERTY keyboard); its US name where the platform cannot say.
  std::string KeyLabel(KeyCode k) const;

  // --- The driving keys -----------------------------------------------------------------------
  const DriveKeys& driveKeys() const { return driveKeys_; }
  void SetDriveKeys(const DriveKeys& keys) { driveKeys_ = keys; }
  KeyCode DriveKeyOf(DriveKey action) const {
    return action < DriveKey::Count ? driveKeys_[static_cast<size_t>(action)] : KeyCode::None;
  }
  // The window names keys by the player's layout through this.
  using KeyLabeler = std::function<std::string(KeyCode)>;
  void SetKeyLabeler(KeyLabeler labeler) { keyLabeler_ = std::move(labeler); }

  // --- Feed: device events and scripted input -----------------------------------------------
  void KeyDown(KeyCode k);
  void KeyUp(KeyCode k);
  // Presses and releases within one frame: pressed this frame, not held.
  void Tap(KeyCode k);
  void MouseMoved(glm::vec2 position);
  void MouseButton(int button, bool down);
  void MouseWheel(float steps);
  void FingerDown(int64_t finger, glm::vec2 position);
  void FingerMoved(int64_t finger, glm::vec2 position);
  void FingerUp(int64_t finger, glm::vec2 position);
  void SetGamepadAxis(GamepadAxis axis, float value);  // -1 … 1 (triggers 0 … 1)
  void SetGamepadButton(GamepadButton button, bool down);
  void SetAcceleration(glm::vec3 gravityUnits);
  // An on-screen stick (-1 … 1 each way, up positive): it moves "Horizontal" and "Vertical" like
  // the gamepad's left stick, without taking the pad's place.
  void SetScreenStick(glm::vec2 value);
  void SetTouchOnlyDevice(bool touchOnly) { touchOnlyDevice_ = touchOnly; }
  // Forgets everything held (the window lost focus).
  void ReleaseAll();
  // The player left the game's window or page: what was held is let go, and the next frame
  // reports it through focusLost().
  void FocusLostNow();

  void PollInput() override;

 private:
  struct Pointer {
    bool inUse = false;
    bool fromMouse = false;
    int64_t finger = 0;
    bool began = false;     // not yet reported as Began
    bool released = false;  // lifted; reported as Ended at the next poll
    glm::vec2 position{0.0f};
    glm::vec2 polled{0.0f};
  };
  struct SmoothedAxis {
    float value = 0.0f;
    void Step(float target, float dt);
  };
  // One navigation direction held down: fires on the press and then at the repeat times.
  struct Repeater {
    bool held = false;
    float heldFor = 0.0f;
    float nextAt = 0.0f;
    // `pressed`: pressed again this frame, after a release between two polls.
    bool Step(bool down, bool pressed, float dt);
  };
  static constexpr size_t kButtons = static_cast<size_t>(GamepadButton::Count);
  static constexpr size_t kSources = static_cast<size_t>(InputSource::Count);

  static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
  static size_t Index(GamepadButton b) { return static_cast<size_t>(b); }
  static size_t Index(InputSource s) { return static_cast<size_t>(s); }
  void CountPress(InputSource source) { pressAt_[Index(source)] = ++presses_; }
  struct NavigationKeys {
    KeyCode key;
    GamepadButton button;
  };
  static NavigationKeys KeysOf(NavigationStep step);
  void PollNavigation(float dt);
  float KeyPair(KeyCode plus, KeyCode minus, KeyCode plusAlt, KeyCode minusAlt) const;
  float KeysHorizontal() const;
  float KeysVertical() const;
  float StickHorizontal() const;
  float StickVertical() const;
  Pointer* FindPointer(bool fromMouse, int64_t finger);
  void PressPointer(bool fromMouse, int64_t finger, glm::vec2 position);
  void ReleasePointer(Pointer* pointer, glm::vec2 position);
  void PollPointers();

  Engine& engine_;
  std::bitset<kKeyCount> held_, pressedSincePoll_, releasedSincePoll_;
  std::bitset<kKeyCount> downFrame_, upFrame_;
  std::array<bool, 3> mouseHeld_{}, mousePressedSincePoll_{}, mouseReleasedSincePoll_{};
  std::array<bool, 3> mouseDownFrame_{}, mouseUpFrame_{}, mouseHeldFrame_{};
  glm::vec2 mouse_{0.0f}, polledMouse_{0.0f}, mouseDelta_{0.0f};
  float wheelSincePoll_ = 0.0f, wheelFrame_ = 0.0f;
  bool focusLostSincePoll_ = false, focusLostFrame_ = false;
  std::array<float, static_cast<size_t>(GamepadAxis::Count)> pad_{};
  std::bitset<kButtons> padHeld_, padPressedSincePoll_, padFrame_, padDownFrame_;
  std::array<Repeater, 4> repeaters_{};
  NavigationStep step_ = NavigationStep::None;
  bool mousePresent_ = false;
  bool touchOnlyDevice_ = false;
  uint64_t presses_ = 0;
  std::array<uint64_t, kSources> pressAt_{}, polledPressAt_{};
  SmoothedAxis horizontal_, vertical_;
  std::array<Pointer, kMaxPointers> pointers_{};
  std::vector<Touch> touches_;
  glm::vec3 acceleration_{0.0f, 0.0f, -1.0f};  // lying flat, screen up
  glm::vec2 screenStick_{0.0f};
  DriveKeys driveKeys_ = kDefaultDriveKeys;
  KeyLabeler keyLabeler_;
};
