// AidsWorld: the board world with the play aids' parts at hand and a plain count of the codes that agree
// with the rows drawn, scored the way the game scores (Trial), not the solver's way.
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "aids/hint_search.h"
#include "aids/look_back_screen.h"
#include "aids/play_aids.h"
#include "engine/ui/button.h"
#include "engine/ui/world_rich_text_label.h"
#include "rules/code_generator.h"
#include "rules/trial.h"
#include "tests/board/board_world.h"

namespace game::test {

class AidsWorld : public BoardWorld {
 public:
  ~AidsWorld() { aids::HintSearch::ResetPreferredMode(); }

  aids::PlayAids& Aids() { return *Runtime().FindObjectOfType<aids::PlayAids>(); }
  aids::LookBackScreen& LookBack() { return *Runtime().FindObjectOfType<aids::LookBackScreen>(true); }
  std::string CodesLeftText() { return Aids().codesLeftLabel->Text(); }
  bool CodesLeftShown() { return Aids().codesLeftLabel->Owner().ActiveInHierarchy(); }
  engine::ui::Button& HintButton() { return *Aids().hintButton; }

  // Frames until the search has answered. On a worker thread that takes real time, which a headless frame
  // does not: each frame waits a millisecond, for at most 20 s on a busy machine.
  template <class Condition>
  void WaitFor(Condition condition) {
    for (int frame = 0; frame < 20000 && !condition(); ++frame) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(condition());
  }
  void WaitForHint() {
    WaitFor([&] { return !Aids().HintSearching(); });
    Step();  // the drops' removal flush and the completeness check
  }

  // Codes of the board that earn every drawn row's clue pegs, by the game's own scoring.
  std::size_t PlainCodesLeft() {
    const int length = static_cast<int>(Code().code.size());
    const int colours = static_cast<int>(Code().ColorMap.size());
    std::size_t total = 1;
    for (int s = 0; s < length; ++s) total *= static_cast<std::size_t>(colours);
    std::size_t left = 0;
    CodeGenerator probe;
    probe.ValidColors = Code().ValidColors;
    for (std::size_t index = 0; index < total; ++index) {
      std::vector<std::int32_t> code(static_cast<std::size_t>(length));
      std::size_t rest = index;
      for (int s = length - 1; s >= 0; --s) {
        code[static_cast<std::size_t>(s)] = static_cast<std::int32_t>(rest % static_cast<std::size_t>(colours));
        rest /= static_cast<std::size_t>(colours);
      }
      probe.code = code;
      probe.SetColorCount(colours);
      bool agrees = true;
      for (int r = 0; r < Cycle().Turn && agrees; ++r) {
        const Trial& row = Cycle().trial[static_cast<std::size_t>(r)];
        agrees = Trial(row.TriedCode, probe).Clues == row.Clues;
      }
      left += agrees ? 1 : 0;
    }
    return left;
  }
};

}  // namespace game::test
