#include "rules/trial.h"

#include <algorithm>
#include <utility>

#include "engine/core/assert.h"
#include "rules/code_generator.h"

namespace {

const CodeGenerator& Secret() {
  const CodeGenerator* secret = CodeGenerator::Instance();
  ENGINE_ASSERT(secret, "a Trial is scored against CodeGenerator::Instance(): create the board's CodeGenerator first");
  return *secret;
}

}  // namespace

Trial::Trial(std::vector<std::int32_t> code) : Trial(std::move(code), Secret()) {}

Trial::Trial(std::vector<std::int32_t> code, const CodeGenerator& secret)
    : Clues(code.size(), CluesState::empty), TriedCode(std::move(code)) {
  GenerateClues(secret);
}

void Trial::GenerateClues() {
  GenerateClues(Secret());
}

void Trial::GenerateClues(const CodeGenerator& secret) {
  ENGINE_ASSERT(TriedCode.size() <= secret.code.size(),
                "Trial: the guess is longer than the code; build one entry per code slot");
  Clues.assign(TriedCode.size(), CluesState::empty);  // InitClues, sized to the guess for a refilled record
  FillColorMap(secret.ValidColors.size());

  // Colour matches: per colour in play, as many pegs as the smaller of the two counts. AddToClues fills
  // from the front, so the pegs are one run at the front, capped at the guess length.
  const std::size_t colours = std::min(secret.ColorMap.size(), ColorMap.size());  // beyond: the guess has none
  std::size_t matched = 0;
  for (std::size_t c = 0; c < colours; ++c) {
    const int inCode = secret.ColorMap[c];
    const int inGuess = ColorMap[c];
    if (inCode >= 1 && inGuess >= 1) matched += static_cast<std::size_t>(std::min(inCode, inGuess));
  }
  const std::size_t filled = std::min(matched, Clues.size());
  std::fill_n(Clues.begin(), filled, CluesState::correctColor);

  // Exact matches turn the first colour peg into a slot peg, which keeps the slot pegs at the front; with
  // no colour peg left (only possible against a cleared code) entry 0 is set, as FindFirstClue's -1 says.
  std::size_t slotPegs = 0;
  for (std::size_t i = 0; i < TriedCode.size(); ++i) {
    if (TriedCode[i] != secret.code[i]) continue;
    if (slotPegs < filled) {
      Clues[slotPegs++] = CluesState::correctColorSlot;
    } else {
      Clues[0] = CluesState::correctColorSlot;
    }
  }
}

bool Trial::CorrectCode() const {
  const auto slotPegs = std::count(Clues.begin(), Clues.end(), CluesState::correctColorSlot);
  return static_cast<std::size_t>(slotPegs) == Secret().code.size();
}

void Trial::InitClues() {
  std::fill(Clues.begin(), Clues.end(), CluesState::empty);
}

void Trial::FillColorMap() {
  FillColorMap(Secret().ValidColors.size());
}

void Trial::FillColorMap(std::size_t validColors) {
  ColorMap.assign(validColors, 0);
  for (const std::int32_t colour : TriedCode)
    // One unsigned test also refuses -1: it wraps to the largest size_t.
    if (static_cast<std::size_t>(colour) < validColors) ++ColorMap[static_cast<std::size_t>(colour)];
}

void Trial::AddToClues(int number, CluesState state) {
  for (int n = 0; n < number; ++n) {
    const int slot = FindFirstClue(CluesState::empty);
    if (slot < 0) return;
    Clues[static_cast<std::size_t>(slot)] = state;
  }
}

int Trial::FindFirstClue(CluesState state) const {
  for (std::size_t i = 0; i < Clues.size(); ++i)
    if (Clues[i] == state) return static_cast<int>(i);
  return -1;
}

std::vector<CluesState> Trial::CluesFor(std::span<const std::int32_t> guess, std::span<const std::int32_t> code) {
  ENGINE_ASSERT(guess.size() <= code.size(), "Trial::CluesFor: the guess is longer than the code");
  // Per colour the smaller of the two counts: each guess pin takes the first code pin of its colour not yet taken.
  std::vector<bool> taken(code.size(), false);
  std::size_t matched = 0;
  for (const std::int32_t colour : guess) {
    if (colour < 0) continue;
    for (std::size_t k = 0; k < code.size(); ++k) {
      if (taken[k] || code[k] != colour) continue;
      taken[k] = true;
      ++matched;
      break;
    }
  }
  std::size_t exact = 0;
  for (std::size_t i = 0; i < guess.size(); ++i)
    if (guess[i] >= 0 && guess[i] == code[i]) ++exact;
  std::vector<CluesState> clues(guess.size(), CluesState::empty);
  std::fill_n(clues.begin(), matched, CluesState::correctColor);
  std::fill_n(clues.begin(), exact, CluesState::correctColorSlot);
  return clues;
}
