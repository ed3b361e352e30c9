// PlayAids: the solver's help on the board scene, three things beside the rows the player builds:
//  - the codes still possible: after each row, one line above the guess row tells how many codes agree with
//    every clue so far ("128 codes left"), counted from the consistent set, never by a search;
//  - a quiet mark on a row whose guess could not have been the code (it contradicts an earlier clue);
//    such a guess is never refused;
//  - the hint (its button and the key H): the solver's best next guess replaces what stands in the guess
//    row, pin by pin as if placed by hand, and the player still submits it. The search runs off the frame
//    (aids/hint_search.h); a result for rows that have changed since it was asked for is thrown away.
// A game whose clues no code satisfies (a damaged or edited save) shows "0 codes left" and offers no hint.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fresh.h"
#include "engine/core/math.h"
#include "engine/core/object_template.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "solver/code_space.h"
#include "solver/consistent_set.h"

namespace engine::ui {
class Button;
class WorldRichTextLabel;
}  // namespace engine::ui

namespace aids {

class HintSearch;

class PlayAids : public engine::ComponentOf<PlayAids> {
 public:
  static constexpr const char* kCodesLeftKey = "txtCodesLeft";  // counted text: "[N] code left|[N] codes left"
  static constexpr const char* kMarkName = "Could Not Be The Code";  // the mark's object under its turn row

  engine::Ref<engine::ui::WorldRichTextLabel> codesLeftLabel;  // the line above the guess row
  engine::Ref<engine::ui::Button> hintButton;                  // on the board's canvas
  engine::Vec2 hintCornerMin{0.0f};  // the button's world rectangle on the plane z = 0, followed every frame
  engine::Vec2 hintCornerMax{0.0f};
  engine::TemplateRef markPrefab;    // the mark of a guess that could not have been the code
  float markX = 0.0f;                // its world x, right of the clue pegs; y and z follow the row

  void RequestHint();  // starts the search for the rows as they stand (no-op when no hint can be given)

  // What the board shows now, for tests and the look at the screen.
  std::optional<std::size_t> CodesLeft() const;  // nullopt before the first row
  bool HintOffered() const;                      // the button is there: a game in play with codes left
  bool HintSearching() const;                    // a search is under way
  std::uint64_t BoardState() const { return *_state; }  // changes with every row; a hint carries it
  const std::vector<bool>& CouldBeCode() const { return *_couldBeCode; }  // per played row
  HintSearch* Search() const { return _search->get(); }                  // the running search's owner

 protected:
  void OnFirstFrame() override;  // the button's listener
  void OnFrame() override;       // new rows, the key H, the search's result, the button
  void OnDestroy() override;     // stops a running search
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  void Refresh(int played);
  void Apply(Tarvo::Solver::Code guess);
  void PlaceButton();
  void MarkRow(int row);

  engine::Fresh<int> _played{-1};
  engine::Fresh<std::uint64_t> _state{0};
  engine::Fresh<std::optional<Tarvo::Solver::CodeSpace>> _space;
  engine::Fresh<std::vector<Tarvo::Solver::Row>> _rows;
  engine::Fresh<std::optional<Tarvo::Solver::ConsistentSet>> _set;
  engine::Fresh<std::vector<bool>> _couldBeCode;
  engine::Fresh<std::shared_ptr<HintSearch>> _search;
};

}  // namespace aids
