#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/car/CarPose.h"

// One step of a planned path: where the rear axle stands and how it got there.
struct PathPoint {
  CarPose axle;
  float curvature = 0.0f;  // turn of the heading per metre driven (positive: yaw grows)
  bool reverse = false;    // driven backwards to here
};

// A way for a car through a lot, as rear-axle poses a few centimetres apart: stretches forwards
// and backwards joined where the car stops to change gear.
class PlannedPath {
 public:
  static constexpr float kSpacing = 0.1f;  // metres between points

  // Where the rear axle stands after `distance` metres on an arc of `curvature`.
  static CarPose Along(const CarPose& axle, float curvature, float distance, bool reverse);
  // The same, given the sine and cosine of the pose's yaw: a search turns many arcs out of one.
  static CarPose Along(const CarPose& axle, glm::vec2 sinCos, float curvature, float distance,
                       bool reverse);
  static glm::vec2 SinCos(float yaw) { return {std::sin(yaw), std::cos(yaw)}; }

  void Start(const CarPose& axle);
  // Drives on from the last point; points fall every `kSpacing` metres and at the end.
  void Drive(float curvature, float distance, bool reverse);
  void Append(const PlannedPath& rest);
  // The same way driven from its end back to its start: each stretch in the other gear.
  PlannedPath Reversed() const;

  const std::vector<PathPoint>& points() const { return points_; }
  bool empty() const { return points_.empty(); }
  float length() const { return length_; }
  int32_t gearChanges() const;
  // The index one past the last point driven in the same direction as point `first`.
  size_t StretchEnd(size_t first) const;
  // The point nearest to a rear axle at `axle`, looked for from point `from` to the end of the
  // stretch after the one it is on (a path that doubles back over itself is not skipped along),
  // when the axle is within `offset` metres of it and faces its way within `turn` radians.
  std::optional<size_t> Locate(const CarPose& axle, size_t from, float offset, float turn) const;

 private:
  std::vector<PathPoint> points_;
  float length_ = 0.0f;
};
