/*
 * Parks a car by planning a path to the bay and letting a tracker turn it into driving input.
 * Whenever the tracker's stop count changes, the car's pose is checked against the bay, and a miss
 * brings a new plan from where it stands. If the first plan fails there is no tracker, and Next
 * gives no input.
 */
#include "platform/pilot/ParkingPilot.h"

#include <cmath>

#include "platform/car/CarController.h"

namespace {

constexpr int32_t kMaxReplans = 8;
// How close to the bay's pose a stop counts as parked: well inside what the bay accepts.
constexpr float kOnTheBayAcross = 0.12f;  // metres
constexpr float kOnTheBayAlong = 0.2f;    // metres
constexpr float kOnTheBayTurn = 0.04f;    // radians

}  // namespace

ParkingPilot::ParkingPilot(CarController& car, const LotMap& lot, const CarPose& bay,
                           PathPlanner::Settings settings, PathTracker::Settings driving)
    : car_(car), lot_(lot), bay_(bay), planner_(CarShape::Of(car), settings), driving_(driving) {
  plan_ = planner_.Plan(lot_, CarPose::Of(car.transform()), bay_);
  if (plan_.status == PlanStatus::Found) tracker_.emplace(plan_.path, planner_.car(), driving_);
}

bool ParkingPilot::OnTheBay() const {
  const CarPose at = CarPose::Of(car_.transform());
  const glm::vec2 off = at.at() - bay_.at();
  const glm::vec2 along = bay_.forward();
  // With the bay facing (0, 1) this is (1, 0): an offset of (0.1, 0.15) is 0.1 across and 0.15
  // along, within both limits.
  const glm::vec2 across(along.y, -along.x);
  return std::abs(glm::dot(off, across)) < kOnTheBayAcross &&
         std::abs(glm::dot(off, along)) < kOnTheBayAlong &&
         std::abs(AngleBetween(at.yaw, bay_.yaw)) < kOnTheBayTurn;
}

void ParkingPilot::Replan() {
  // Failed plans count too, so the searching ends after kMaxReplans.
  ++replans_;
  const PlanResult again = planner_.Plan(lot_, CarPose::Of(car_.transform()), bay_);
  // Without a new way it drives on along the old one.
  if (again.status == PlanStatus::Found) tracker_.emplace(again.path, planner_.car(), driving_);
  // A new tracker has its own count; comparing it with the old one could look like another stop.
  stops_ = tracker_->stops();
}

std::optional<DriveInput> ParkingPilot::Next(float dt) {
  if (!tracker_) return std::nullopt;
  if (tracker_->stops() != stops_) {
    stops_ = tracker_->stops();
    if (!OnTheBay() && replans_ < kMaxReplans) Replan();
  }
  return tracker_->Next(car_, dt);
}

bool ParkingPilot::Drive(float dt) {
  const std::optional<DriveInput> input = Next(dt);
  if (input) car_.Move(input->motor, input->steer, input->hand);
  return input.has_value();
}
