#pragma once

#include <future>
#include <optional>

#include "platform/pilot/PathPlanner.h"

// Plans on a worker thread so that no frame waits for a search: the lot and the car are copied
// when a plan starts, and the frame that finds it done takes the result.
class BackgroundPlanner {
 public:
  BackgroundPlanner() = default;
  ~BackgroundPlanner();
  BackgroundPlanner(const BackgroundPlanner&) = delete;
  BackgroundPlanner& operator=(const BackgroundPlanner&) = delete;

  // Ignored while a plan is still running.
  void Start(const CarShape& car, const LotMap& lot, const CarPose& from, const CarPose& goal);
  bool busy() const { return running_.valid(); }
  // The plan, once it is done; nothing while it runs or when none was started.
  std::optional<PlanResult> Take();

 private:
  std::future<PlanResult> running_;
};
