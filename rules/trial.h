// Trial: one submitted guess with its clue pegs, scored once, when it is made, against the code that
// CodeGenerator::Instance() holds. Clues lists every correctColorSlot first, then every correctColor, then
// empty up to the guess length: the board draws peg i from entry i, so a peg's place never tells which slot
// matched.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "rules/clues_state.h"

class CodeGenerator;

class Trial {
 public:
  std::vector<CluesState> Clues;        // the clue pegs, ordered as above; length = guess length
  std::vector<std::int32_t> TriedCode;  // the guess, slot 0 first; -1 for an empty slot
  std::vector<std::int32_t> ColorMap;   // ColorMap[c]: slots of TriedCode holding c, for every valid colour

  Trial() = default;                               // an empty record, for the saved-game reader to fill
  explicit Trial(std::vector<std::int32_t> code);  // takes the guess and scores it against Instance()
  Trial(std::vector<std::int32_t> code, const CodeGenerator& secret);  // the same against a given code

  void GenerateClues();                             // scores TriedCode against CodeGenerator::Instance()
  void GenerateClues(const CodeGenerator& secret);  // scores TriedCode against secret
  bool CorrectCode() const;                         // the win test: one correctColorSlot per code slot
  void InitClues();                                 // every entry of Clues becomes empty
  void FillColorMap();                              // recounts ColorMap for Instance()'s valid colours
  void FillColorMap(std::size_t validColors);       // recounts ColorMap with one entry per valid colour
  void AddToClues(int number, CluesState state);    // writes state into the first number empty entries
  int FindFirstClue(CluesState state) const;        // index of the first entry equal to state, or -1
  // The clue pegs guess earns against a code of colours 0 and up, as a Trial scored against that code holds
  // them, without a CodeGenerator: for checking the rows of a saved game. Empty slots (-1) earn nothing.
  static std::vector<CluesState> CluesFor(std::span<const std::int32_t> guess, std::span<const std::int32_t> code);

  friend bool operator==(const Trial&, const Trial&) = default;  // field by field
};
