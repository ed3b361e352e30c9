// HintSearch: the solver's best next guess for one board state, worked out off the frame.
//
// On the desktop the search runs on a worker thread of its own: the one place where the game leaves its
// single frame-loop thread. The thread owns a copy of the rows and touches nothing of the engine; the frame
// loop only starts it, polls a flag and joins it. Where threads are missing (a browser build without them,
// or a thread that cannot be started) the same search runs in slices of a few milliseconds per Poll(),
// which the frame loop calls once a frame. Either way the result is the one GuessSearch::Run() gives.
//
// Each search carries the board state it was asked for; the caller compares it with the state at hand and
// throws away a result for an old one. Start() while a search runs stops that one first.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "solver/code_space.h"
#include "solver/consistent_set.h"
#include "solver/guess_search.h"

namespace aids {

class HintSearch {
 public:
  enum class Mode { Thread, Slices };

  struct Found {
    std::uint64_t state = 0;                     // the board state the search was started for
    std::optional<Tarvo::Solver::Code> guess;    // nullopt when no code agrees with the rows
  };

  static constexpr double kSliceSeconds = 0.004;  // work per Poll() in slices
  static constexpr std::size_t kStepBudget = 20000;  // clue evaluations per Step: well under a millisecond

  explicit HintSearch(Mode preferred = PreferredMode());
  ~HintSearch();  // stops and joins a running search
  HintSearch(const HintSearch&) = delete;
  HintSearch& operator=(const HintSearch&) = delete;

  static Mode DefaultMode();        // Thread where the build has threads, else Slices
  static Mode PreferredMode();      // what new searches use: DefaultMode() unless set
  // Slices can be chosen where threads exist too (tests, the browser build's path tried on the desktop);
  // Thread where the build has none still runs in slices.
  static void SetPreferredMode(Mode mode) { _preferred = mode; }
  static void ResetPreferredMode() { _preferred = DefaultMode(); }
  Mode CurrentMode() const { return _mode; }  // Slices once a thread could not be started
  bool Busy() const { return _running; }      // a search was started and its result not yet polled

  void Start(const Tarvo::Solver::CodeSpace& space, std::vector<Tarvo::Solver::Row> rows, std::uint64_t state);
  void Stop();                // drops a running search; nothing of it is returned
  std::optional<Found> Poll();  // a slice of work (Slices), then the result once it is done

 private:
  struct Shared;  // what the worker thread and the frame loop both see
  void Join();

  static Mode _preferred;
  Mode _mode;
  bool _running = false;
  std::uint64_t _state = 0;
  std::unique_ptr<Tarvo::Solver::GuessSearch> _sliced;  // Slices: the search in progress
  std::shared_ptr<Shared> _shared;                      // Thread: the search in progress
  struct Worker;
  std::unique_ptr<Worker> _worker;
};

}  // namespace aids
