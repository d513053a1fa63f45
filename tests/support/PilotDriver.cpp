#include "support/PilotDriver.h"

#include "platform/vehicle/CarController.h"

namespace {

PathPlanner::Settings Unhurried() {
  PathPlanner::Settings settings;
  settings.maxMilliseconds = 0;
  return settings;
}

ParkingPilot PilotFor(Engine& engine) {
  CarController& car = *engine.FindObjectOfType<CarController>();
  const Transform& bay = engine.FindWithTag("Manager")->parent()->Find("Bay")->transform();
  return ParkingPilot(car, LotMap::Of(engine, car.sceneObject()), CarPose::Of(bay), Unhurried());
}

}  // namespace

PilotDriver::PilotDriver(Engine& engine) : pilot_(PilotFor(engine)), hands_(engine) {}

bool PilotDriver::Drive(float dt) {
  const std::optional<DriveInput> input = pilot_.Next(dt);
  if (!input) return false;
  hands_.Apply({.go = input->motor != 0.0f,
                .brake = input->hand,
                .backwards = pilot_.backwards(),
                .steer = input->steer});
  return true;
}
