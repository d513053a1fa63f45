#pragma once

#include <optional>

#include "platform/pilot/PathPlanner.h"
#include "platform/pilot/PathTracker.h"

class CarController;

// Parks a car by itself: plans a way from where the car stands to the bay around the lot's
// outlines, then drives it frame by frame through the car's own `Move`, the call the player's
// controls make. Like a driver it looks again whenever it stops: short of the bay, it plans anew
// from where the car really stands, so a few centimetres off at a gear change never add up. For
// the level validator and the tests; the game never drives for the player.
class ParkingPilot {
 public:
  // `bay`: where the car's origin stands once parked, and the way it faces; `driving`: the pace
  // of the tracker on every way planned.
  ParkingPilot(CarController& car, const LotMap& lot, const CarPose& bay,
               PathPlanner::Settings settings, PathTracker::Settings driving = {});
  ParkingPilot(CarController& car, const LotMap& lot, const CarPose& bay)
      : ParkingPilot(car, lot, bay, PathPlanner::Settings{}) {}

  // One frame of `dt` seconds: hands the car its inputs. False when there is no path to drive.
  bool Drive(float dt);
  // The inputs for the coming frame, for a driver who hands them to the car through other
  // controls; nothing when there is no path to drive.
  std::optional<DriveInput> Next(float dt);
  // Whether the way goes backwards now: the gear a driver selects.
  bool backwards() const { return tracker_ && tracker_->backwards(); }
  bool arrived() const { return tracker_ && tracker_->arrived(); }
  // The first plan, from where the car stood at the start.
  const PlanResult& plan() const { return plan_; }
  int32_t replans() const { return replans_; }

 private:
  bool OnTheBay() const;
  void Replan();

  CarController& car_;
  LotMap lot_;
  CarPose bay_;
  PathPlanner planner_;
  PathTracker::Settings driving_;
  PlanResult plan_;
  std::optional<PathTracker> tracker_;
  int32_t stops_ = 0;
  int32_t replans_ = 0;
};
