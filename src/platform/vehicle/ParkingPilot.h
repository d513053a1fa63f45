#pragma once

#include <optional>

#include "platform/vehicle/PathPlanner.h"
#include "platform/vehicle/PathTracker.h"

class CarController;

// Parks a car by itself: plans a way from where the car stands to the bay around the lot's
// outlines, then drives it frame by frame through the car's own `Move`, the call the player's
// controls make. For the level validator and the tests; the game never drives for the player.
class ParkingPilot {
 public:
  // `bay`: where the car's origin stands once parked, and the way it faces.
  ParkingPilot(CarController& car, const LotMap& lot, const CarPose& bay,
               PathPlanner::Settings settings);
  ParkingPilot(CarController& car, const LotMap& lot, const CarPose& bay)
      : ParkingPilot(car, lot, bay, PathPlanner::Settings{}) {}

  // One frame of `dt` seconds: hands the car its inputs. False when there is no path to drive.
  bool Drive(float dt);
  bool arrived() const { return tracker_ && tracker_->arrived(); }
  const PlanResult& plan() const { return plan_; }
  // The car's outline and steering geometry the plan was made for.
  const CarShape& shape() const { return shape_; }

 private:
  CarController& car_;
  CarShape shape_;
  PlanResult plan_;
  std::optional<PathTracker> tracker_;
};
