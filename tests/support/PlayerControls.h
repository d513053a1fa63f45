#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "level/InputSystem.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"

// The player's hands on a running level scene's controls: what a driver wants in a frame
// (pedals, gear, wheel) becomes what a player does. On the keyboard it holds the arrow keys and
// Space and taps R, steering by holding left or right until the front wheels have come round as
// far as wanted. On screen one thumb stays on the steering wheel and drags it round to the angle,
// the other presses the throttle or the brake pedal or drags the gear control; every touch goes
// through the UI's pointer path to whatever lies under the finger, as on a phone.
class PlayerControls {
 public:
  struct Wish {
    bool go = false;     // throttle, in the gear selected
    bool brake = false;  // brake pedal or Space
    bool backwards = false;
    float steer = 0.0f;  // -1 full left … +1 full right
  };

  // The keyboard when the scene's driving input is set for keys, the on-screen controls otherwise.
  explicit PlayerControls(Engine& engine);
  // The hands come off the controls, so that the next driver on the same engine (a level played
  // again) presses afresh.
  ~PlayerControls();
  PlayerControls(const PlayerControls&) = delete;
  PlayerControls& operator=(const PlayerControls&) = delete;

  // One frame; call before the frame runs. A gear change holds the pedals off for its frames.
  void Apply(const Wish& wish);
  // Lifts every key and finger, as a player does when the level is over.
  void LetGo();

  // The screen point at a fraction of the widget at `path`; throws when a finger there would
  // press something else (the widget hidden or covered).
  static glm::vec2 PointOn(Engine& engine, const std::string& path,
                           glm::vec2 fraction = {0.5f, 0.5f});

 private:
  bool Shift(bool backwards);
  void HoldKey(KeyCode key, bool held);
  void SteerWithKeys(float steer);
  void TurnWheelTo(float steer);
  void Pedal(bool go, bool brake);

  Engine& engine_;
  InputSystem& input_;
  const CarController& car_;
  Input& feed_;
  // On the keyboard: the keys held.
  std::array<bool, static_cast<size_t>(KeyCode::Count)> held_{};
  // On screen (none on the keyboard): the wheel's thumb, the pedal thumb and the gear dragged.
  SteeringWheel* wheel_ = nullptr;
  glm::vec2 wheelCentre_{0.0f};
  float wheelRadius_ = 0.0f;
  float thumbDegrees_ = 90.0f;  // where the wheel's thumb is round its centre
  enum class Pressed { None, Throttle, Brake };
  Pressed pedal_ = Pressed::None;
  int64_t pedalFinger_ = 0;
  glm::vec2 pedalAt_{0.0f};
  int32_t gearStep_ = 0;  // frames into a drag of the gear control: down, across, up; 0: none
};
