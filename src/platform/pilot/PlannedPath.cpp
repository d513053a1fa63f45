#include "platform/pilot/PlannedPath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kStraight = 1e-5f;  // curvatures below this are a straight line

}  // namespace

CarPose PlannedPath::Along(const CarPose& axle, float curvature, float distance, bool reverse) {
  return Along(axle, SinCos(axle.yaw), curvature, distance, reverse);
}

CarPose PlannedPath::Along(const CarPose& axle, glm::vec2 sinCos, float curvature, float distance,
                           bool reverse) {
  // The way it travels; backwards, the heading of travel is the facing turned around.
  const float sign = reverse ? -1.0f : 1.0f;
  const float turned = axle.yaw + curvature * distance;
  CarPose next = axle;
  if (std::abs(curvature) < kStraight) {
    next.x += sign * distance * sinCos.x;
    next.z += sign * distance * sinCos.y;
  } else {
    next.x += sign * (sinCos.y - std::cos(turned)) / curvature;
    next.z += sign * (std::sin(turned) - sinCos.x) / curvature;
  }
  next.yaw = AngleBetween(turned, 0.0f);
  return next;
}

void PlannedPath::Start(const CarPose& axle) {
  points_.assign(1, PathPoint{axle, 0.0f, false});
  length_ = 0.0f;
}

void PlannedPath::Drive(float curvature, float distance, bool reverse) {
  if (points_.empty() || distance <= 0.0f) return;
  const CarPose from = points_.back().axle;
  const int steps = std::max(1, static_cast<int>(std::ceil(distance / kSpacing - 1e-4f)));
  for (int i = 1; i <= steps; ++i) {
    const float d = distance * (static_cast<float>(i) / static_cast<float>(steps));
    points_.push_back({Along(from, curvature, d, reverse), curvature, reverse});
  }
  length_ += distance;
}

void PlannedPath::Append(const PlannedPath& rest) {
  if (points_.empty()) {
    *this = rest;
    return;
  }
  for (size_t i = 1; i < rest.points_.size(); ++i) points_.push_back(rest.points_[i]);
  length_ += rest.length_;
}

PlannedPath PlannedPath::Reversed() const {
  PlannedPath back;
  back.length_ = length_;
  back.points_.reserve(points_.size());
  for (size_t i = points_.size(); i-- > 0;) {
    // The move into point i here is the move out of point i + 1 there, the other way.
    PathPoint point = points_[i];
    if (i + 1 < points_.size()) {
      point.curvature = -points_[i + 1].curvature;
      point.reverse = !points_[i + 1].reverse;
    } else {
      point.curvature = 0.0f;
      point.reverse = false;
    }
    back.points_.push_back(point);
  }
  return back;
}

int32_t PlannedPath::gearChanges() const {
  int32_t changes = 0;
  for (size_t i = 2; i < points_.size(); ++i) {
    if (points_[i].reverse != points_[i - 1].reverse) ++changes;
  }
  // Setting off backwards is a change from the drive gear the car starts in.
  if (points_.size() > 1 && points_[1].reverse) ++changes;
  return changes;
}

size_t PlannedPath::StretchEnd(size_t first) const {
  size_t end = first + 1;
  // Point 0 carries no direction of its own: it belongs to the stretch that leaves it.
  const bool reverse = points_[std::min(first + 1, points_.size() - 1)].reverse;
  while (end < points_.size() && points_[end].reverse == reverse) ++end;
  return end;
}

std::optional<size_t> PlannedPath::Locate(const CarPose& axle, size_t from, float offset,
                                          float turn) const {
  if (from >= points_.size()) return std::nullopt;
  const size_t end = StretchEnd(std::min(StretchEnd(from), points_.size() - 1));
  size_t nearest = from;
  float best = std::numeric_limits<float>::infinity();
  for (size_t i = from; i < end; ++i) {
    const float d = glm::length(points_[i].axle.at() - axle.at());
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  if (best > offset || std::abs(AngleBetween(axle.yaw, points_[nearest].axle.yaw)) > turn) {
    return std::nullopt;
  }
  return nearest;
}
