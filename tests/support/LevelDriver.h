#pragma once

#include <glm/glm.hpp>

#include "level/InputSystem.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Scrollbar.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/SteeringWheel.h"

// Plays a level through the controls the player has, once per frame: on screen it turns the
// steering wheel by dragging it, presses and releases the throttle and brake buttons and moves the
// gear control for reverse; on the keyboard it holds the arrow keys and Space and taps R. It
// follows the bay's centre line (pure pursuit, on the rear axle when reversing), slows down to
// stop on the bay's centre and holds the car there.
class LevelDriver {
 public:
  struct Bay {
    glm::vec3 centre{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};  // the way a parked car faces
  };

  // The bay of the level being played in a level scene.
  static Bay ActiveBay(const Engine& engine);

  // Drives the car of a running level scene toward `bay` with the controls the scene offers: the
  // keyboard when its driving input is set for keys, the on-screen controls otherwise.
  LevelDriver(Engine& engine, Bay bay);
  explicit LevelDriver(Engine& engine) : LevelDriver(engine, ActiveBay(engine)) {}

  // One frame of driving; call before the frame runs.
  void Drive();
  bool reversing() const { return reverse_; }

 private:
  float Remaining() const;
  float Steering() const;
  void TurnWheelTo(float clamped);
  void Pedals(bool go, bool brake);
  void HoldKey(KeyCode key, bool held);
  void SteerWithKeys(float clamped);
  void KeyPedals(bool go, bool brake);

  InputSystem& input_;
  SteeringWheel* wheel_ = nullptr;  // on screen
  Input* keys_ = nullptr;           // keyboard
  CarController& car_;
  Bay bay_;
  bool reverse_ = false;
  float pointerDegrees_ = 90.0f;  // where the dragging finger is on the wheel
  bool throttle_ = false;
  bool brake_ = false;
  std::array<bool, static_cast<size_t>(KeyCode::Count)> held_{};
};
