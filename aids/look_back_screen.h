// LookBackScreen: a finished game looked back on, row by row, over the board: per row its pins, its clue
// pegs, the codes left before and after it, the bits it gained, and a mark where it could not have been
// the code; below, the rows the solver plays against the same secret. It opens on the game kept under
// "LastFinishedGame" (the end overlay's button; a statistics panel may open it too). The player's rows
// show at once; the solver's game is played a guess at a time off the frame (aids/hint_search.h) and shows
// when it is complete.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "aids/game_review.h"
#include "engine/core/component.h"
#include "engine/core/fresh.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/texture.h"

namespace aids {

class HintSearch;

class LookBackScreen : public engine::ComponentOf<LookBackScreen> {
 public:
  engine::Ref<engine::SceneObject> panel;    // shown while open
  engine::Ref<engine::SceneObject> content;  // the scrolled content (a VerticalLayout): the lines go here
  std::vector<engine::Color> pinColours;     // by colour index
  std::vector<engine::Color> pinInks;        // by colour index: the ink of its symbol (while "PinSymbols" is on)
  engine::Color pegDark{0.07f, 0.07f, 0.09f};
  engine::Color pegWhite{0.95f, 0.95f, 0.92f};
  engine::Color markColour{0.35f, 0.37f, 0.45f};
  engine::Color textColour{0.1f, 0.1f, 0.12f};

  bool Open();   // reads "LastFinishedGame" and shows it; false (and a line saying so) when there is none
  void Close();  // hides the panel
  bool IsOpen() const { return panel.IsLive() && panel->ActiveSelf(); }
  const std::optional<GameReview>& Review() const { return *_review; }        // of the game shown
  const std::vector<ReviewLine>& SolverShown() const { return *_solverLines; }  // once the solver is done
  bool SolverDone() const { return *_solverDone; }

 protected:
  void OnFirstFrame() override;  // the panel starts hidden
  void OnFrame() override;       // the solver's next guess; Escape closes
  void OnDestroy() override;
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  void Build();
  void AddHeading(const std::string& key);
  void AddColumnHeads();
  void AddLine(int number, const ReviewLine& line);
  void AddNote(const std::string& text, bool withMark);
  engine::SceneObject& NewLine(const std::string& name, float height);

  engine::Fresh<std::optional<GameReview>> _review;
  engine::Fresh<std::vector<ReviewLine>> _solverLines;
  engine::Fresh<std::vector<Tarvo::Solver::Row>> _solverRows;
  engine::Fresh<bool> _solverDone{false};
  engine::Fresh<std::shared_ptr<HintSearch>> _search;
  engine::Fresh<std::vector<engine::TextureRef>> _sprites;  // the pins' symbols, by colour index
};

}  // namespace aids
