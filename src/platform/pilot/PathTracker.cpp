/*
 * Turns a planned path into throttle, steering and brake inputs, one frame at a time. The path is
 * driven as stretches of one gear: each is followed until little of it remains, then the car
 * brakes to a standstill, turns its wheels for the next stretch with the brake held, and drives
 * on. After the last stretch it stays braked. While driving, the progress index along the path is
 * updated first, because the remaining distance, the wanted speed and the aim point are all
 * measured from it.
 */
#include "platform/pilot/PathTracker.h"

#include <algorithm>
#include <cmath>

#include "platform/car/CarController.h"

namespace {

constexpr float kStill = 0.05f;        // m/s: stopped
constexpr float kSpeedSlack = 0.3f;    // m/s over the wanted speed before it brakes
constexpr float kMinThrottle = 0.12f;  // enough to roll against the idle brake
constexpr float kCreep = 0.3f;         // m/s it keeps while short of the stop
constexpr size_t kSearchAhead = 40;    // points looked through for the nearest one
constexpr float kSettle = 0.1f;        // seconds more than the wheels need to turn
constexpr float kMetresPerSecondToKmh = 3.6f;

}  // namespace

PathTracker::PathTracker(const PlannedPath& path, const CarShape& car, Settings settings)
    : path_(path), car_(car), settings_(settings) {
  const auto& points = path_.points();
  along_.assign(points.size(), 0.0f);
  for (size_t i = 1; i < points.size(); ++i) {
    // Running length of the path up to each point, so the distance between two points is one
    // subtraction.
    along_[i] = along_[i - 1] + glm::length(points[i].axle.at() - points[i - 1].axle.at());
    maxCurvature_ = std::max(maxCurvature_, std::abs(points[i].curvature));
  }
  if (points.size() < 2) {
    phase_ = Phase::Arrived;
    return;
  }
  end_ = path_.StretchEnd(0);
}

bool PathTracker::reverse() const {
  // Neighbouring stretches share the point where the gear changes, and that point still carries
  // the gear of the arc that led to it. The gear is therefore read one point further on.
  return path_.points()[std::min(first_ + 1, end_ - 1)].reverse;
}

DriveInput PathTracker::Next(const CarController& car, float dt) {
  const CarPose axle = car_.AxleOf(CarPose::Of(car.transform()));
  const float speed = car.speed() / kMetresPerSecondToKmh;
  switch (phase_) {
    case Phase::Arrived:
      return {0.0f, steer_, true};
    case Phase::Stopping:
      // The next stretch waits for a standstill. NextStretch also replaces `steer_`, so the input
      // returned below already turns the wheels the new way.
      if (std::abs(speed) < kStill) NextStretch(car);
      return {0.0f, steer_, true};
    case Phase::Turning:
      turning_ -= dt;
      steer_ = Steering(car, axle, 0.0f);
      if (turning_ <= 0.0f) phase_ = Phase::Driving;
      return {0.0f, steer_, true};
    case Phase::Driving:
      break;
  }
  return Drive(car, axle, speed);
}

void PathTracker::NextStretch(const CarController& car) {
  ++stops_;
  if (end_ >= path_.points().size()) {
    phase_ = Phase::Arrived;
    return;
  }
  // `end_` is one past the last point, so the new stretch starts on the point where the old one
  // ended.
  first_ = end_ - 1;
  end_ = path_.StretchEnd(first_);
  at_ = first_;
  const float before = steer_;
  const CarPose axle = car_.AxleOf(CarPose::Of(car.transform()));
  steer_ = Steering(car, axle, 0.0f);
  const float degrees = std::abs(steer_ - before) * car.tuning.maxSteerAngle;
  // A steering change of 1.0 with a 35 degree lock at 70 degrees a second takes 0.5 s, plus 0.1 s
  // to settle.
  turning_ = degrees / std::max(car.tuning.steerSpeed, 1.0f) + kSettle;
  phase_ = Phase::Turning;
}

DriveInput PathTracker::Drive(const CarController& car, const CarPose& axle, float speed) {
  FollowNearest(axle);
  const float remaining = Remaining(axle);
  if (remaining <= settings_.stopWithin) {
    phase_ = Phase::Stopping;
    return {0.0f, steer_, true};
  }
  const float sign = reverse() ? -1.0f : 1.0f;
  const float onward = speed * sign;  // positive along the stretch
  const float wanted = WantedSpeed(remaining);
  steer_ = Steering(car, axle, speed);
  // Between braking and throttle lies a band where the car rolls: wanting 2 m/s, it brakes above
  // 2.3 and pushes below 2.
  if (onward > wanted + kSpeedSlack) return {0.0f, steer_, true};
  if (onward >= wanted) return {0.0f, steer_, false};
  const float push = std::clamp(settings_.throttleGain * (wanted - onward), kMinThrottle, 1.0f);
  return {sign * push, steer_, false};
}

void PathTracker::FollowNearest(const CarPose& axle) {
  const auto& points = path_.points();
  // The index only moves forwards and stops at the stretch's end, since the next stretch may run
  // back over the same ground.
  const size_t last = std::min(end_ - 1, at_ + kSearchAhead);
  float best = glm::length(points[at_].axle.at() - axle.at());
  for (size_t i = at_ + 1; i <= last; ++i) {
    const float d = glm::length(points[i].axle.at() - axle.at());
    if (d < best) {
      best = d;
      at_ = i;
    }
  }
}

float PathTracker::Remaining(const CarPose& axle) const {
  const float onPath = along_[end_ - 1] - along_[at_];
  if (onPath > settings_.lookAhead) return onPath;
  // Near the end, along the stretch's last heading of travel, which also tells when the car has
  // gone past it.
  const PathPoint& end = path_.points()[end_ - 1];
  const glm::vec2 travel = end.axle.forward() * (reverse() ? -1.0f : 1.0f);
  // Goes negative once the car has passed the end: 0.2 m beyond gives -0.2.
  return std::min(onPath, glm::dot(end.axle.at() - axle.at(), travel));
}

float PathTracker::WantedSpeed(float remaining) const {
  const float cruise = reverse() ? settings_.reverseCruise : settings_.cruise;
  // The tightest turn within the look-ahead sets the pace.
  float curve = 0.0f;
  const auto& points = path_.points();
  for (size_t i = at_; i < end_ && along_[i] - along_[at_] < settings_.lookAhead * 1.5f; ++i) {
    curve = std::max(curve, std::abs(points[i].curvature));
  }
  // Relative to the tightest bend of the whole path: at half that curvature, a cruise of 3 and a
  // curve speed of 1 give 2 m/s.
  const float share = maxCurvature_ > 0.0f ? curve / maxCurvature_ : 0.0f;
  const float onTurn = cruise + (settings_.curveSpeed - cruise) * std::min(share, 1.0f);
  const float stopping =
      std::sqrt(2.0f * settings_.braking * std::max(remaining - settings_.stopWithin, 0.0f));
  // The braking curve falls to zero at the stopping distance, so without this floor the car could
  // stand still just short of it and never reach the stopping phase.
  return std::max(std::min({cruise, onTurn, stopping}), std::min(kCreep, onTurn));
}

glm::vec2 PathTracker::LookAheadPoint() const {
  const auto& points = path_.points();
  const float wanted = along_[at_] + settings_.lookAhead;
  size_t i = at_;
  while (i + 1 < end_ && along_[i + 1] < wanted) ++i;
  if (i + 1 < end_) {
    // The floor keeps two points at the same place from dividing by zero.
    const float span = std::max(along_[i + 1] - along_[i], 1e-4f);
    const float t = (wanted - along_[i]) / span;
    return glm::mix(points[i].axle.at(), points[i + 1].axle.at(), t);
  }
  // Past the stretch's end: on along its last heading, so the car lines up with it.
  const PathPoint& end = points[end_ - 1];
  const glm::vec2 travel = end.axle.forward() * (reverse() ? -1.0f : 1.0f);
  return end.axle.at() + travel * (wanted - along_[end_ - 1]);
}

float PathTracker::Steering(const CarController& car, const CarPose& axle, float speed) const {
  const bool back = reverse();
  const glm::vec2 aim = LookAheadPoint() - axle.at();
  const float heading = back ? axle.yaw + 3.14159265f : axle.yaw;
  const float alpha = AngleBetween(std::atan2(aim.x, aim.y), heading);
  // A very near aim point would otherwise demand an extreme curvature.
  const float distance = std::max(glm::length(aim), 0.5f);
  // Pure pursuit: the arc through the aim point; backwards the wheels turn the other way.
  const float curvature = 2.0f * std::sin(alpha) / distance;
  // The wheel angle that drives this arc, in degrees. With alpha at 30 degrees, 4 m to the aim and
  // a 2.4 m wheelbase, the curvature is 0.25 and the angle about 31 degrees; with a limit of 35
  // that is an input of 0.89.
  const float wheel = std::atan(curvature * car_.wheelbase) * 57.2957795f;
  const float limit = std::max(car.SteerLimit(speed * kMetresPerSecondToKmh), 1.0f);
  return std::clamp((back ? -wheel : wheel) / limit, -1.0f, 1.0f);
}
