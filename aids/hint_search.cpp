#include "aids/hint_search.h"

#include <chrono>
#include <exception>
#include <system_error>
#include <utility>

#include "engine/core/log.h"

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define VASKOR_HINT_THREADS 0
#else
#define VASKOR_HINT_THREADS 1
#include <thread>
#endif
#if VASKOR_HINT_THREADS && defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace aids {

namespace {

#if VASKOR_HINT_THREADS
// The worker yields its core to the frame loop: at a lower priority (a nice of 10: about a tenth of a core
// against a busy thread of the game's own) the frame loop gets a shared core back as soon as it wakes, and the
// worker waits or moves to another core, instead of running on into the frame. Linux only (it logs nothing: the worker touches
// nothing of the engine); elsewhere the worker keeps the priority it was born with.
void LowerThisThreadsPriority() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  constexpr int kWorkerNice = 10;
  const auto thread = static_cast<id_t>(syscall(SYS_gettid));
  setpriority(PRIO_PROCESS, thread, kWorkerNice);  // raising one's own nice is always allowed
#endif
}
#endif

}  // namespace

using Tarvo::Solver::CodeSpace;
using Tarvo::Solver::GuessSearch;
using Tarvo::Solver::Row;

// Both the worker's closure and the HintSearch hold a shared_ptr to this, so it lives until the
// last of them lets go.
struct HintSearch::Shared {
  std::atomic<bool> stop{false};
  std::atomic<bool> done{false};
  std::optional<Tarvo::Solver::Code> guess;  // written by the worker before done, read after it
};

// Keeps std::thread out of the header; without threads it is empty and Join does nothing.
struct HintSearch::Worker {
#if VASKOR_HINT_THREADS
  std::thread thread;
#endif
};

HintSearch::HintSearch(Mode preferred) : _mode(preferred), _worker(std::make_unique<Worker>()) {
  if (!VASKOR_HINT_THREADS) _mode = Mode::Slices;
}

HintSearch::~HintSearch() {
  // Destroying a std::thread that is still joinable ends the program, so the worker is joined
  // first.
  Stop();
}

HintSearch::Mode HintSearch::DefaultMode() {
  return VASKOR_HINT_THREADS ? Mode::Thread : Mode::Slices;
}

HintSearch::Mode HintSearch::_preferred = HintSearch::DefaultMode();

HintSearch::Mode HintSearch::PreferredMode() {
  return _preferred;
}

void HintSearch::Join() {
#if VASKOR_HINT_THREADS
  if (_worker->thread.joinable()) _worker->thread.join();
#endif
}

void HintSearch::Stop() {
  // The flag has to be set before the join, or Join would wait for the entire search instead of
  // the current Step.
  if (_shared) _shared->stop = true;
  Join();
  _shared.reset();
  _sliced.reset();
  _running = false;
}

void HintSearch::Start(const CodeSpace& space, std::vector<Row> rows, std::uint64_t state) {
  Stop();
  _state = state;
  _running = true;
#if VASKOR_HINT_THREADS
  if (_mode == Mode::Thread) {
    auto shared = std::make_shared<Shared>();
    try {
      // The worker keeps its own copies (a failed start still leaves rows here for the slices).
      _worker->thread = std::thread([shared, space, rows] {
        LowerThisThreadsPriority();
        GuessSearch search(space, rows);
        while (!search.Done() && !shared->stop.load(std::memory_order_relaxed)) search.Step(kStepBudget);
        if (search.Done()) shared->guess = search.Result();
        shared->done.store(true, std::memory_order_release);
      });
      _shared = std::move(shared);
      return;
    } catch (const std::system_error& error) {
      engine::log::Warning(std::string("[HintSearch] No worker thread (") + error.what() +
                           "); the search runs in slices per frame");
      _mode = Mode::Slices;
    }
  }
#endif
  _sliced = std::make_unique<GuessSearch>(space, rows);
}

std::optional<HintSearch::Found> HintSearch::Poll() {
  if (!_running) return std::nullopt;
  if (_sliced) {
    // The clock is read between steps, so a slice can overrun by about one Step.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kSliceSeconds);
    while (!_sliced->Done() && std::chrono::steady_clock::now() < end) _sliced->Step(kStepBudget);
    if (!_sliced->Done()) return std::nullopt;
    Found found{_state, _sliced->Result()};
    _sliced.reset();
    _running = false;
    return found;
  }
  if (!_shared || !_shared->done.load(std::memory_order_acquire)) return std::nullopt;
  // The worker has nothing left to do after setting done, so this wait is short.
  Join();
  Found found{_state, _shared->guess};
  _shared.reset();
  _running = false;
  return found;
}

}  // namespace aids
