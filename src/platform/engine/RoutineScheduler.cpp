/*
 * Runs coroutines in slices across frames, each started routine having one heap-allocated record
 * that its nested routines share. Start runs the body at once; a co_await reaches SuspendRoutine,
 * which stores what is awaited in the record and lets control fall back into Resume. The two
 * passes then scan the records in start order and resume those that are due. Ending a routine
 * destroys its coroutine but leaves an empty record, which Compact removes once no pass is
 * indexing the list.
 */
#include "platform/engine/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

// A nested routine that returns makes its awaiting routine the leaf and jumps straight into it.
// After an exception the record is already finished, so the awaiting routines are skipped and
// control returns to Resume, which destroys the whole chain from the root.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& promise = h.promise();
  RoutineState* state = promise.state;
  if (promise.continuation && state && !state->finished) {
    state->leaf = promise.continuation;
    return promise.continuation;
  }
  if (state) state->finished = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Write(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Write("routine ended by an exception");
  }
  // The whole routine ends, including the routines that await this one.
  if (state) state->finished = true;
}

// The child gets the parent's record, so a wait at any depth suspends the same routine. Returning
// its handle starts it immediately, without waiting for a pass.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  RoutineState* state = parent.promise().state;
  handle_.promise().state = state;
  handle_.promise().continuation = parent;
  if (state) state->leaf = handle_;
  return handle_;
}

bool RoutineHandle::running() const {
  const RoutineScheduler* scheduler = RoutineScheduler::Current();
  return scheduler && scheduler->IsRunning(*this);
}

void SuspendRoutine(Routine::Handle h, WaitKind kind, double seconds,
                    std::function<bool()> condition, std::shared_ptr<AsyncOperation> operation) {
  RoutineState* state = h.promise().state;
  state->leaf = h;
  RoutineScheduler::Current()->Suspend(*state, kind, seconds, std::move(condition),
                                       std::move(operation));
}

RoutineScheduler* RoutineScheduler::Current() {
  Engine* engine = Engine::Current();
  return engine ? &engine->routines() : nullptr;
}

RoutineScheduler::~RoutineScheduler() {
  StopAll();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle root = routine.Release();
  // An empty routine yields id 0, which tests false. One that ends before its first wait still
  // yields a real id, but IsRunning is already false for it.
  if (!root) return {};
  auto state = std::make_unique<RoutineState>();
  state->id = nextId_++;
  state->owner = owner;
  state->root = root;
  state->leaf = root;
  root.promise().state = state.get();
  RoutineState& ref = *state;
  live_.emplace(ref.id, &ref);
  states_.push_back(std::move(state));
  Resume(ref);
  return RoutineHandle{ref.id};
}

void RoutineScheduler::Suspend(RoutineState& state, WaitKind kind, double seconds,
                               std::function<bool()> condition,
                               std::shared_ptr<AsyncOperation> operation) {
  state.wait = kind;
  state.sinceFrame = clock_.frameCount;
  state.sincePass = pass_;
  state.condition = std::move(condition);
  state.operation = std::move(operation);
  // At clock time 10.0, a 1.5 second wait is due once the clock reads 11.5 or more. Even a zero
  // wait lasts until a later frame, because ResumeFrameWaits compares sinceFrame first.
  if (kind == WaitKind::ScaledTime) state.until = clock_.time + seconds;
  if (kind == WaitKind::RealTime) state.until = clock_.realtime + seconds;
}

void RoutineScheduler::Resume(RoutineState& state) {
  // The old wait is cleared before resuming, since the body may record its next wait during
  // resume(); clearing afterwards would erase that one.
  state.wait = WaitKind::None;
  state.condition = nullptr;
  state.operation.reset();
  state.running = true;
  state.leaf.resume();
  state.running = false;
  if (state.finished || state.stopRequested) Kill(state);
}

void RoutineScheduler::Kill(RoutineState& state) {
  if (state.running) {
    state.stopRequested = true;  // a routine stopping itself ends at its next wait
    return;
  }
  // An empty root marks a record already ended, so dead_ counts each one once.
  if (!state.root) return;
  live_.erase(state.id);
  // The record is detached before destroy(), so a destructor in the frame that stops this routine
  // again finds nothing left to do.
  Routine::Handle root = std::exchange(state.root, {});
  state.finished = true;
  state.condition = nullptr;
  state.operation.reset();
  root.destroy();  // nested routines go with it: their owners live in its frame
  ++dead_;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  auto it = live_.find(handle.id);
  if (it != live_.end()) Kill(*it->second);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  auto it = live_.find(handle.id);
  return it != live_.end() && !it->second->stopRequested;
}

// Must not be called during a pass, because compacting shifts the indexes the pass relies on.
void RoutineScheduler::StopRoutinesOfDestroyedOwners() {
  for (size_t i = 0; i < states_.size(); ++i) {
    RoutineState& state = *states_[i];
    if (state.root && state.owner && state.owner->destroyPending()) Kill(state);
  }
  Compact();
}

void RoutineScheduler::StopAllOwnedBy(const Component* owner) {
  // No compaction here: this may run inside a pass, which holds indexes into the list.
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i]->owner == owner) Kill(*states_[i]);
  }
}

void RoutineScheduler::StopAll() {
  // The size is read again on every turn, so routines started by destructors along the way are
  // ended too.
  for (size_t i = 0; i < states_.size(); ++i) Kill(*states_[i]);
  Compact();
}

bool RoutineScheduler::IsDue(const RoutineState& state) const {
  if (!state.root || state.running) return false;
  switch (state.wait) {
    case WaitKind::NextFrame:
      return true;
    case WaitKind::ScaledTime:
      return clock_.time >= state.until;
    case WaitKind::RealTime:
      return clock_.realtime >= state.until;
    case WaitKind::Condition:
      return !state.condition || state.condition();
    case WaitKind::Operation:
      return !state.operation || state.operation->isDone();
    // End-of-frame waits land here, which keeps the frame pass from resuming them.
    default:
      return false;
  }
}

void RoutineScheduler::ResumeFrameWaits() {
  ++pass_;
  // Indexes, not iterators: a resumed routine may start others, which append.
  const size_t count = states_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineState& state = *states_[i];
    if (state.sinceFrame < clock_.frameCount && IsDue(state)) Resume(state);
  }
  Compact();
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
  // A wait set during frame pass 7 is stamped 7 and resumes in end pass 8. If the routine then
  // waits for the end of frame again, it is stamped 8 and is left for the next frame's end pass.
  const uint64_t pass = ++pass_;
  const size_t count = states_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineState& state = *states_[i];
    if (state.root && !state.running && state.wait == WaitKind::EndOfFrame &&
        state.sincePass < pass) {
      Resume(state);
    }
  }
  Compact();
}

void RoutineScheduler::Compact() {
  if (dead_ == 0) return;
  std::erase_if(states_, [](const std::unique_ptr<RoutineState>& s) { return !s->root; });
  dead_ = 0;
}
