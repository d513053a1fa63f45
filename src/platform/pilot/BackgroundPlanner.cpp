/*
 * Runs one path search at a time through a future: Start launches it, Take polls without waiting,
 * and a finished plan blocks the next Start until it is taken.
 */
#include "platform/pilot/BackgroundPlanner.h"

#include <chrono>

BackgroundPlanner::~BackgroundPlanner() {
  // A search is bounded, so the wait is short; its result is dropped.
  if (running_.valid()) running_.wait();
}

void BackgroundPlanner::Start(const CarShape& car, const LotMap& lot, const CarPose& from,
                              const CarPose& goal) {
  if (running_.valid()) return;
  running_ = std::async(std::launch::async, [planner = PathPlanner(car), lot, from, goal] {
    return planner.Plan(lot, from, goal);
  });
}

std::optional<PlanResult> BackgroundPlanner::Take() {
  if (!running_.valid() ||
      running_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    return std::nullopt;
  }
  // Empties the future, which makes busy() false again.
  return running_.get();
}
