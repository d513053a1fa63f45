#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/car/CarShape.h"
#include "platform/pilot/PlannedPath.h"

class CarController;

// What a driver hands the car in one frame: the arguments of `CarController::Move`.
struct DriveInput {
  float motor = 0.0f;
  float steer = 0.0f;
  bool hand = false;
};

// Drives a planned path with the inputs a player gives the car: pure pursuit on the rear axle
// along each stretch of one direction, slowing down to stop at its end; at a gear change it
// stands on the hand brake while it turns the wheels for the next stretch; at the path's end it
// holds the car there.
class PathTracker {
 public:
  struct Settings {
    float cruise = 2.2f;         // m/s forwards
    float reverseCruise = 1.6f;  // m/s backwards
    float curveSpeed = 1.4f;     // m/s on a turn at the planned lock
    float braking = 0.9f;        // m/s², planned to come to a stop
    float lookAhead = 1.5f;      // metres along the path that it steers for
    float stopWithin = 0.05f;    // metres short of a stretch's end where it stops
    float throttleGain = 0.8f;   // motor per m/s short of the wanted speed
  };

  PathTracker(const PlannedPath& path, const CarShape& car, Settings settings);
  PathTracker(const PlannedPath& path, const CarShape& car) : PathTracker(path, car, Settings{}) {}

  // The inputs for the coming frame of `dt` seconds.
  DriveInput Next(const CarController& car, float dt);
  bool arrived() const { return phase_ == Phase::Arrived; }
  // Stretches driven to their end and stopped at, the last one included.
  int32_t stops() const { return stops_; }
  // Metres of the path behind the car.
  float driven() const { return along_.empty() ? 0.0f : along_[at_]; }
  // Whether the stretch driven now (or turned for, at a gear change) goes backwards.
  bool backwards() const { return !arrived() && reverse(); }

 private:
  enum class Phase { Driving, Stopping, Turning, Arrived };

  DriveInput Drive(const CarController& car, const CarPose& axle, float speed);
  void FollowNearest(const CarPose& axle);
  float Remaining(const CarPose& axle) const;
  float WantedSpeed(float remaining) const;
  float Steering(const CarController& car, const CarPose& axle, float speed) const;
  glm::vec2 LookAheadPoint() const;
  bool reverse() const;
  void NextStretch(const CarController& car);

  PlannedPath path_;
  CarShape car_;
  Settings settings_;
  std::vector<float> along_;  // metres from the start to each point
  size_t first_ = 0;          // the stretch driven now: points first_ … end_ - 1
  size_t end_ = 0;
  size_t at_ = 0;  // the point nearest the rear axle
  Phase phase_ = Phase::Driving;
  float steer_ = 0.0f;         // the last steering handed out
  float turning_ = 0.0f;       // seconds left to turn the wheels at a gear change
  float maxCurvature_ = 0.0f;  // of the planner's arcs
  int32_t stops_ = 0;
};
