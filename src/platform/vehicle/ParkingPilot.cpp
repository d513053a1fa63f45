/*
 * Plans the whole path once, in the constructor; each Drive then passes the tracker's next input
 * to the car.
 */
#include "platform/vehicle/ParkingPilot.h"

#include "platform/vehicle/CarController.h"

ParkingPilot::ParkingPilot(CarController& car, const LotMap& lot, const CarPose& bay,
                           PathPlanner::Settings settings)
    : car_(car), shape_(CarShape::Of(car)) {
  plan_ = PathPlanner(shape_, settings).Plan(lot, CarPose::Of(car.transform()), bay);
  // Without a path the tracker stays empty, so Drive returns false and leaves the car alone.
  if (plan_.status == PlanStatus::Found) tracker_.emplace(plan_.path, shape_);
}

bool ParkingPilot::Drive(float dt) {
  if (!tracker_) return false;
  const DriveInput input = tracker_->Next(car_, dt);
  car_.Move(input.motor, input.steer, input.hand);
  return true;
}
