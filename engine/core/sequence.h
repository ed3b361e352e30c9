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
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

using SequenceId = std::uint64_t;

namespace detail {
struct SequenceRun;  // the scheduler's record of one started sequence (engine/core/runtime.cpp)
SequenceRun* CurrentRun();
void SetLeaf(SequenceRun* run, std::coroutine_handle<> leaf);
}  // namespace detail

class Sequence {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;  // the sequence that awaits this one, if any
    std::exception_ptr failure;

    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept {
        auto next = self.promise().continuation;
        if (!next) return std::noop_coroutine();
        detail::SetLeaf(detail::CurrentRun(), next);
        return next;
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
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) {
    _handle.promise().continuation = parent;
    detail::SetLeaf(detail::CurrentRun(), _handle);
    return _handle;
  }
  void await_resume() const {
    if (_handle && _handle.promise().failure) std::rethrow_exception(_handle.promise().failure);
  }

  std::coroutine_handle<promise_type> Handle() const { return _handle; }  // for the scheduler

 private:
  explicit Sequence(std::coroutine_handle<promise_type> handle) : _handle(handle) {}
  void Reset() {
    if (_handle) _handle.destroy();
    _handle = {};
  }
  std::coroutine_handle<promise_type> _handle;
};

namespace detail {
enum class WaitKind : std::uint8_t { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame };
void SetWait(std::coroutine_handle<> leaf, WaitKind kind, double seconds);
struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> leaf) const { SetWait(leaf, kind, seconds); }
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
