#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/Routine.h"

class Component;
struct Clock;

// The scheduler's record of one started routine. Nested routines share their root's record.
struct RoutineState {
  uint64_t id = 0;
  Component* owner = nullptr;
  Routine::Handle root;
  std::coroutine_handle<> leaf;  // the innermost suspended coroutine, resumed next
  WaitKind wait = WaitKind::None;
  double until = 0.0;      // for time waits, on the clock the wait uses
  int64_t sinceFrame = 0;  // waits set in a frame resume in a later frame
  uint64_t sincePass = 0;  // end-of-frame waits resume in a later pass
  std::function<bool()> condition;
  std::shared_ptr<AsyncOperation> operation;
  bool running = false;
  bool stopRequested = false;
  bool finished = false;
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine up to its first wait.
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle handle);
  bool IsRunning(RoutineHandle handle) const;
  // Ends every routine whose owner is marked for destruction.
  void StopRoutinesOfDestroyedOwners();
  void StopAllOwnedBy(const Component* owner);
  void StopAll();

  // Frame-order points: after the frame updates, and after rendering.
  void ResumeFrameWaits();
  void ResumeEndOfFrameWaits();

  size_t count() const { return live_.size(); }
  void Suspend(RoutineState& state, WaitKind kind, double seconds, std::function<bool()> condition,
               std::shared_ptr<AsyncOperation> operation);

  static RoutineScheduler* Current();

 private:
  bool IsDue(const RoutineState& state) const;
  void Resume(RoutineState& state);
  void Kill(RoutineState& state);
  void Compact();

  const Clock& clock_;
  std::vector<std::unique_ptr<RoutineState>> states_;  // in start order
  std::unordered_map<uint64_t, RoutineState*> live_;
  uint64_t nextId_ = 1;
  uint64_t pass_ = 0;
  size_t dead_ = 0;
};
