#pragma once

#include "platform/engine/Engine.h"
#include "platform/pilot/ParkingPilot.h"
#include "support/PlayerControls.h"

// Parks the car of a running level scene the way the planner's pilot would, but through the
// player's controls (`PlayerControls`) instead of the car's `Move`: turns, gear changes and
// reversing manoeuvres as a player makes them with the keys or on screen. The plan is searched
// with no bound in time, so a drive is the same on any machine.
class PilotDriver {
 public:
  // `pace`: the driver's seconds for each of the pilot's on the move (1.8: about how much longer a
  // new player takes); the car moves along the same way, slower, and stops where the pilot does.
  explicit PilotDriver(Engine& engine, float pace = 1.0f);

  // One frame of `dt` seconds; call before the frame runs. False when there is no way to drive.
  bool Drive(float dt);
  // Lifts every key and finger.
  void LetGo() { hands_.LetGo(); }
  const ParkingPilot& pilot() const { return pilot_; }

 private:
  ParkingPilot pilot_;
  PlayerControls hands_;
};
