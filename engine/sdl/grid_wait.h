// Waiting for a frame's point on the display's grid where the display gives no vsync (the self-paced loop of
// engine/sdl/application.cpp). A sleep ends late by a varying part of a millisecond: the thread sleeps to just
// before the point and yields until it, so that frames are shown a display period apart as a vsync would show
// them. The kernel may end a sleep later still by the thread's timer slack (50 µs unless set): the pacing thread
// asks for a slack of 1 µs, so that it can sleep closer to the point and yield for less (each microsecond of
// yielding is CPU time, the sleep none).
// Header-only on purpose: the reference program in bench/reference/ paces its frames with exactly this wait,
// linking nothing of the engine.
#pragma once

#include <chrono>
#include <thread>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace engine::sdl {

// How far before the point a sleep ends; the rest is yielded. Sleeps on this machine's kind end 20–80 µs late
// with a slack of 1 µs when it is not loaded.
inline constexpr double kGridSleepSlack = 0.00015;  // seconds

// The calling thread's sleeps end as close to their time as the kernel can (once, on the thread that paces).
inline void SleepPrecisely() {
#ifdef __linux__
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
}

// Returns once `seconds` from now have passed, on the steady clock.
inline void WaitFor(double seconds) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(seconds));
  if (seconds > kGridSleepSlack)
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds - kGridSleepSlack));
  while (Clock::now() < until) std::this_thread::yield();
}

}  // namespace engine::sdl
