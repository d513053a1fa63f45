#pragma once

#include <glm/glm.hpp>

#include "platform/car/CarController.h"
#include "platform/engine/Engine.h"
#include "support/PlayerControls.h"

// Plays a level through the controls the player has (`PlayerControls`), once per frame: it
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

  CarController& car_;
  Bay bay_;
  bool reverse_ = false;
  PlayerControls hands_;
};
