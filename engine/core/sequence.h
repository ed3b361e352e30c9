// Timed sequences: C++20 coroutines that the frame loop resumes after their waits.
//
//   engine::Sequence Blink() {
//     co_await engine::WaitSeconds{1.0f};   // game time: stands still while the time scale is 0
//     co_await engine::NextFrame{};         // the sequence phase of the next frame
//     co_await engine::EndOfFrame{};        // the end-of-frame phase (see engine/core/runtime.h)
//     co_await OtherSequence();             // runs another sequence to its end as one step
//   }
//   component.StartSequence(Blink());
//
// A sequence belongs to the component that started it and ends with it. Waits are only valid inside a
// sequence started with Component::StartSequence.
//
// Control passes between a sequence and the one it awaits through the scheduler rather than by symmetric
// transfer: the awaiting one suspends and names the next to resume, which the scheduler resumes at once
// (engine/core/runtime.cpp). Same order of events, no stack growth, and no tail calls needed where there are
// none (WebAssembly without its tail-call extension).
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/coroutine.h"

namespace engine {

using SequenceId = std::uint64_t;

namespace detail {
struct SequenceRun;  // the scheduler's record of one started sequence (engine/core/runtime.cpp)
SequenceRun* CurrentRun();
void HandOff(SequenceRun* run, coro::coroutine_handle<> next);  // the scheduler resumes `next` at once
}  // namespace detail

class Sequence {
 public:
  struct promise_type {
    coro::coroutine_handle<> continuation;  // the sequence that awaits this one, if any
    std::exception_ptr failure;

    Sequence get_return_object() { return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(coro::coroutine_handle<promise_type> self) noexcept {
        if (auto next = self.promise().continuation) detail::HandOff(detail::CurrentRun(), next);
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }
  };

  Sequence() = default;
  Sequence(Sequence&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      Reset();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  bool IsValid() const { return static_cast<bool>(_handle); }   // holds a coroutine
  bool IsDone() const { return !_handle || _handle.done(); }    // ran to its end

  // Awaiting a sequence from inside another runs it at once, as a nested step.
  bool await_ready() const noexcept { return IsDone(); }
  void await_suspend(coro::coroutine_handle<> parent) {
    _handle.promise().continuation = parent;
    detail::HandOff(detail::CurrentRun(), _handle);
  }
  void await_resume() const {
    if (_handle && _handle.promise().failure) std::rethrow_exception(_handle.promise().failure);
  }

  coro::coroutine_handle<promise_type> Handle() const { return _handle; }  // for the scheduler

 private:
  explicit Sequence(coro::coroutine_handle<promise_type> handle) : _handle(handle) {}
  void Reset() {
    if (_handle) _handle.destroy();
    _handle = {};
  }
  coro::coroutine_handle<promise_type> _handle;
};

namespace detail {
enum class WaitKind : std::uint8_t { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame };
void SetWait(coro::coroutine_handle<> leaf, WaitKind kind, double seconds);
struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<> leaf) const { SetWait(leaf, kind, seconds); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes at the sequence phase of the first later frame whose game time has advanced by `seconds`.
struct WaitSeconds {
  float seconds;
  detail::WaitAwaiter operator co_await() const { return {detail::WaitKind::GameSeconds, static_cast<double>(seconds)}; }
};
// The same in unscaled time: runs on while the time scale is 0.
struct WaitRealSeconds {
  float seconds;
  detail::WaitAwaiter operator co_await() const { return {detail::WaitKind::RealSeconds, static_cast<double>(seconds)}; }
};
// Resumes at the sequence phase of the next frame.
struct NextFrame {
  detail::WaitAwaiter operator co_await() const { return {detail::WaitKind::NextFrame, 0.0}; }
};
// Resumes at the end-of-frame phase of this frame; issued during that phase, at the end of the next one.
struct EndOfFrame {
  detail::WaitAwaiter operator co_await() const { return {detail::WaitKind::EndOfFrame, 0.0}; }
};

}  // namespace engine
