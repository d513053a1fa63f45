/*
 * Builds a ParkingPilot for the scene's car and bay, then each frame passes the pilot's next input
 * to PlayerControls as a wish.
 */
#include "support/PilotDriver.h"

#include "platform/car/CarController.h"

namespace {

PathPlanner::Settings Unhurried() {
  PathPlanner::Settings settings;
  settings.maxMilliseconds = 0;
  return settings;
}

// The tracker's motion stretched in time: speeds over `pace`, decelerations over its square, so
// that it brakes over the same metres.
PathTracker::Settings AtPace(float pace) {
  // At pace 2 a cruise of 4 m/s becomes 2 and a braking of 4 m/s² becomes 1, so v²/2a stays 2 m.
  PathTracker::Settings driving;
  driving.cruise /= pace;
  driving.reverseCruise /= pace;
  driving.curveSpeed /= pace;
  driving.braking /= pace * pace;
  return driving;
}

ParkingPilot PilotFor(Engine& engine, float pace) {
  CarController& car = *engine.FindObjectOfType<CarController>();
  const Transform& bay = engine.FindWithTag("Manager")->parent()->Find("Bay")->transform();
  return ParkingPilot(car, LotMap::Of(engine, car.sceneObject()), CarPose::Of(bay), Unhurried(),
                      AtPace(pace));
}

}  // namespace

PilotDriver::PilotDriver(Engine& engine, float pace)
    : pilot_(PilotFor(engine, pace)), hands_(engine) {}

bool PilotDriver::Drive(float dt) {
  const std::optional<DriveInput> input = pilot_.Next(dt);
  if (!input) return false;
  // The motor's size and sign are dropped: a non-zero value presses the throttle, and the
  // direction comes from backwards().
  hands_.Apply({.go = input->motor != 0.0f,
                .brake = input->hand,
                .backwards = pilot_.backwards(),
                .steer = input->steer});
  return true;
}
