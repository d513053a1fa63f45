#pragma once

#include <cstdint>
#include <string_view>

#include "platform/car/CarShape.h"
#include "platform/parking/LotMap.h"
#include "platform/pilot/PlannedPath.h"

// What became of a search for a way into a bay.
enum class PlanStatus {
  Found,
  StartBlocked,  // the car already stands in an obstacle
  GoalBlocked,   // the bay has no room for the car
  NoPath,        // every reachable pose was tried
  OutOfBudget,   // the node or time bound ran out first
};

std::string_view PlanStatusText(PlanStatus status);

struct PlanResult {
  PlanStatus status = PlanStatus::NoPath;
  PlannedPath path;   // rear-axle poses from the start to the goal, when found
  int32_t nodes = 0;  // poses expanded
};

// Finds a way for a car-like vehicle from one pose to another around the outlines of a lot:
// a hybrid A* search over the rear axle's pose (position cells and heading bins) with arcs at a
// few steering angles, forwards and backwards, and a Dubins finish tried from promising poses, so
// the path ends exactly on the goal. Every pose along the way keeps the car's outline `margin`
// clear of the outlines. The search is bounded by `maxNodes`, and deterministic under that bound:
// the same lot gives the same path. `maxMilliseconds` guards the game against a slow machine;
// what must not depend on the machine's load (the level validator) turns it off with 0.
class PathPlanner {
 public:
  struct Settings {
    float margin = 0.25f;         // metres kept clear around the car's outline
    float steerShare = 0.85f;     // of the car's full lock, so the driver has some left to correct
    float step = 1.0f;            // metres of one arc of the search
    float cell = 0.4f;            // metres of a position cell
    int32_t headings = 72;        // heading bins in a full turn
    float reverseCost = 1.4f;     // a metre backwards costs this many forwards
    float gearChangeCost = 4.0f;  // metres a stop to change gear is worth
    float steerCost = 0.15f;      // per metre at full lock, so straight is preferred
    float heuristicWeight = 1.6f;
    float area = 14.0f;  // metres searched beyond the start and the goal
    int32_t maxNodes = 60000;
    int32_t maxMilliseconds = 1000;  // 0: no bound in time
  };

  PathPlanner(const CarShape& car, Settings settings);
  explicit PathPlanner(const CarShape& car) : PathPlanner(car, Settings{}) {}

  // From the car's origin at `start` to its origin at `goal`.
  PlanResult Plan(const LotMap& lot, const CarPose& start, const CarPose& goal) const;

  // Whether the car with its origin at `origin` keeps `margin` clear of every outline.
  bool Clear(const LotMap& lot, const CarPose& origin, float margin) const;
  // Whether the car keeps `margin` clear all along `path` from point `from` on.
  bool Clear(const LotMap& lot, const PlannedPath& path, size_t from, float margin) const;
  float turnRadius() const { return radius_; }
  const CarShape& car() const { return car_; }
  const Settings& settings() const { return settings_; }

 private:
  class Search;

  // Whether the car's outline, its centre `ahead` metres along the facing of `pose`, keeps clear.
  bool ClearAt(const LotMap& lot, const CarPose& pose, float ahead, float margin) const;
  // That outline on the ground, and its half width and half length.
  GroundOutline Footprint(const CarPose& pose, float ahead) const;
  glm::vec2 HalfOutline() const;
  // Where the middle of the outline is, along the car's facing from its origin.
  float OutlineCentre() const;

  CarShape car_;
  Settings settings_;
  float radius_ = 5.0f;  // of the rear axle at the share of full lock used
};
