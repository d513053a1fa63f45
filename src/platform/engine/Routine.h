#pragma once

// The web toolchain's library has the coroutine types only in the compat header it includes first.
#if __has_include(<coroutine>)
#include <coroutine>
#endif
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/engine/AsyncOperation.h"

struct RoutineState;

template <class T>
inline constexpr bool IsOperationPointer = false;
template <class Op>
inline constexpr bool IsOperationPointer<std::shared_ptr<Op>> =
    std::is_base_of_v<AsyncOperation, Op>;

// A timed routine: a coroutine started on a component that runs across frames. It runs at once up
// to its first wait, then resumes at the frame-order point of what it awaits:
//   co_await WaitForNextFrame{};            the next frame, after the frame updates
//   co_await WaitForSeconds{1.5f};          scaled game time (stands still at time scale 0)
//   co_await WaitForSecondsRealtime{1.5f};  real time
//   co_await WaitForEndOfFrame{};           after rendering, in this frame
//   co_await WaitUntil{[&] { return ready; }};
//   co_await OtherRoutine();                runs it nested and continues when it returns
//   co_await operation;                     a std::shared_ptr to an AsyncOperation
class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;  // the routine that awaits this one, if nested

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    // On return, hands control back to the awaiting routine (or the scheduler).
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };

    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    template <class Awaitable>
    requires(!IsOperationPointer<std::remove_cvref_t<Awaitable>>) Awaitable &&
        await_transform(Awaitable&& awaitable) {
      return std::forward<Awaitable>(awaitable);
    }
    template <class Op>
    requires std::is_base_of_v<AsyncOperation, Op>
    auto await_transform(const std::shared_ptr<Op>& operation);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  // Awaiting a routine runs it nested inside the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

  // Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

  Handle handle_;
};

// Identifies a started routine; stopping or asking a finished one is harmless.
struct RoutineHandle {
  uint64_t id = 0;
  bool running() const;
  explicit operator bool() const { return id != 0; }
};

enum class WaitKind : uint8_t {
  None,
  NextFrame,
  ScaledTime,
  RealTime,
  EndOfFrame,
  Condition,
  Operation
};

// Every wait goes through here: it records what the routine waits for in its scheduler state.
void SuspendRoutine(Routine::Handle h, WaitKind kind, double seconds = 0.0,
                    std::function<bool()> condition = {},
                    std::shared_ptr<AsyncOperation> operation = {});

struct WaitForNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { SuspendRoutine(h, WaitKind::NextFrame); }
  void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { SuspendRoutine(h, WaitKind::EndOfFrame); }
  void await_resume() const noexcept {}
};

struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { SuspendRoutine(h, WaitKind::ScaledTime, seconds); }
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { SuspendRoutine(h, WaitKind::RealTime, seconds); }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { SuspendRoutine(h, WaitKind::Condition, 0.0, condition); }
  void await_resume() const noexcept {}
};

template <class Op>
requires std::is_base_of_v<AsyncOperation, Op>
auto Routine::promise_type::await_transform(const std::shared_ptr<Op>& operation) {
  struct OperationAwaiter {
    std::shared_ptr<AsyncOperation> operation;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle h) { SuspendRoutine(h, WaitKind::Operation, 0.0, {}, operation); }
    void await_resume() const noexcept {}
  };
  return OperationAwaiter{operation};
}
