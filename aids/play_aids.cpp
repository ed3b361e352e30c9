/*
 * Compares the cycle's trials with what it has already taken in, once a frame, and folds new rows
 * into a set of the codes that still agree with the clues. That set feeds the count label, the
 * marks on contradicting rows and the offer of a hint. A hint goes from RequestHint to the search,
 * and OnFrame polls for the result and has Apply drop its pins on the board. _state joins the two
 * paths: each completed Refresh raises it, and a result is applied only when it carries the
 * current value.
 */
#include "aids/play_aids.h"

#include <algorithm>
#include <string>

#include "aids/hint_search.h"
#include "board/color_storage_on_obj.h"
#include "board/drag_item.h"
#include "board/game_field_controller.h"
#include "board/turn_cycle_link.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/world_rich_text_label.h"
#include "localization/plural.h"
#include "localization/text_manager.h"
#include "rules/code_generator.h"

namespace aids {

namespace {

using Tarvo::Solver::Clue;
using Tarvo::Solver::Code;
using Tarvo::Solver::CodeSpace;
using Tarvo::Solver::ConsistentSet;
using Tarvo::Solver::Row;

// Rows played: the filled entries at the front of the cycle's array.
int PlayedRows(const std::vector<Trial>& trials) {
  // Counting stops at the first empty TriedCode, so lengths 4, 4, 0, 0 give 2.
  int played = 0;
  while (played < static_cast<int>(trials.size()) && !trials[static_cast<std::size_t>(played)].TriedCode.empty())
    ++played;
  return played;
}

// The palette pin of a colour, or nullptr when it is not in play.
DragItem* PalettePin(GameFieldController& board, int colour) {
  engine::SceneObject& area = *board.ControlArea;
  for (int i = 0; i < area.ChildCount(); ++i) {
    engine::SceneObject* child = area.GetChild(i);
    // A child marked for removal can still be listed under its parent, so it is passed over here
    // and in TurnRow.
    if (child->IsMarkedForRemoval()) continue;
    auto* drag = child->GetComponent<DragItem>();
    auto* store = child->GetComponent<ColorStorageOnObj>();
    if (drag && !drag->isClue && store && store->ColorIndex == colour) return drag;
  }
  return nullptr;
}

// Rows are found by name and counted from 0, so the first played row is "Turn 0"; nullptr means
// that its object is not there yet.
engine::SceneObject* TurnRow(GameFieldController& board, int row) {
  engine::SceneObject& owner = board.Owner();
  const std::string name = "Turn " + std::to_string(row);
  for (int i = 0; i < owner.ChildCount(); ++i)
    if (owner.GetChild(i)->Name() == name && !owner.GetChild(i)->IsMarkedForRemoval()) return owner.GetChild(i);
  return nullptr;
}

}  // namespace

void PlayAids::OnFirstFrame() {
  _search = std::make_shared<HintSearch>();
  if (engine::ui::Button* button = hintButton.Get()) {
    // The listener holds a Ref instead of a bare this, so a click that comes after the component
    // is gone does nothing.
    const engine::Ref<PlayAids> self(this);
    button->onClick.Subscribe([self] {
      if (PlayAids* aids = self.Get()) aids->RequestHint();
    });
  }
}

void PlayAids::OnDestroy() {
  if (*_search) (*_search)->Stop();
}

// Both fields refer to scene objects, so a copied component must be pointed at the copies; a new
// Ref field needs its own line here.
void PlayAids::RemapReferences(const engine::CopyMap& map) {
  map.Remap(codesLeftLabel);
  map.Remap(hintButton);
}

std::optional<std::size_t> PlayAids::CodesLeft() const {
  if (*_played <= 0 || !_set->has_value()) return std::nullopt;
  return (*_set)->Count();
}

bool PlayAids::HintOffered() const {
  const TurnCycleLink* cycle = TurnCycleLink::InPlay();
  return cycle && !cycle->IsGameOver() && _set->has_value() && !(*_set)->Empty();
}

bool PlayAids::HintSearching() const {
  return *_search && (*_search)->Busy();
}

// [SECTION] rows

void PlayAids::Refresh(int played) {
  const CodeGenerator* secret = CodeGenerator::Instance();
  const TurnCycleLink* cycle = TurnCycleLink::InPlay();
  // Leaving here keeps _played as it was, so OnFrame calls again on later frames until the secret
  // and the cycle are ready.
  if (!secret || !cycle || secret->code.empty()) return;
  const CodeSpace space(static_cast<int>(secret->code.size()), static_cast<int>(secret->ColorMap.size()));
  // Going from 3 rows to 4 in the same space extends the set. Fewer rows (5 to 0), another space,
  // or the first call with _played at -1 starts over from every code.
  const bool sameGame = _space->has_value() && **_space == space && played >= *_played && *_played >= 0;
  if (!sameGame) {
    _space = space;
    _set = ConsistentSet(space);
    _rows->clear();
    _couldBeCode->clear();
  }
  const std::vector<Trial>& trials = cycle->Trials();
  // _couldBeCode gets one entry per row read, even for a row left out, so its size is the next row
  // to read. _rows can be shorter and must not be used for this.
  for (int r = static_cast<int>(_couldBeCode->size()); r < played; ++r) {
    const Trial& trial = trials[static_cast<std::size_t>(r)];
    const std::optional<Code> guess = space.Find(trial.TriedCode);
    if (!guess) {
      // Only a damaged save holds such a row: it tells nothing, and the rows around it still count.
      engine::log::Warning("[PlayAids] Row " + std::to_string(r) + " holds no full guess; it is left out");
      // The entry keeps the indexes in step with the board's rows, and true leaves the row
      // unmarked.
      _couldBeCode->push_back(true);
      continue;
    }
    // Only the numbers of pegs matter, not their order: two correctColorSlot and one correctColor
    // give exact 2, misplaced 1.
    Clue clue;
    for (const CluesState state : trial.Clues) {
      if (state == CluesState::correctColorSlot) ++clue.exact;
      if (state == CluesState::correctColor) ++clue.misplaced;
    }
    // Must come before Apply: the row's own clue rules out its guess unless the guess was the
    // code, so asking afterwards would mark nearly every row.
    _couldBeCode->push_back((*_set)->Contains(*guess));
    const Row row{*guess, clue};
    _rows->push_back(row);
    (*_set)->Apply(row);
  }
  _played = played;
  _state = *_state + 1;  // a hint asked for before this row is for an old board
  if (*_search && (*_search)->Busy()) {
    engine::log::Info("[PlayAids] The hint under way is for rows that have changed; it is dropped");
    (*_search)->Stop();
  }

  if (engine::ui::WorldRichTextLabel* label = codesLeftLabel.Get()) {
    using namespace Tarvo::Localization;
    // With no rows the label keeps its old text; PlaceButton hides it then.
    if (played > 0) {
      const TextManager* texts = TextManager::Instance();
      const std::string forms = texts ? texts->GetText(kCodesLeftKey) : std::string(TextManager::kUndefined);
      label->SetText(CountedText(forms, TextManager::GetSelectedLanguage(),
                                 static_cast<long long>((*_set)->Count())));
    }
  }
  // Goes over all rows, not just the new ones, because a row's object may have been missing at an
  // earlier refresh.
  for (int r = 0; r < played; ++r)
    if (!(*_couldBeCode)[static_cast<std::size_t>(r)]) MarkRow(r);
}

void PlayAids::MarkRow(int row) {
  GameFieldController* board = GameFieldController::Instance();
  if (!board || !markPrefab) return;
  engine::SceneObject* turn = TurnRow(*board, row);
  if (!turn) return;  // drawn later: the next refresh marks it
  // Refresh comes back to the same rows, so a mark already there ends the call and no second one
  // is stacked on it.
  for (int i = 0; i < turn->ChildCount(); ++i)
    if (turn->GetChild(i)->Name() == kMarkName) return;
  engine::SceneObject& mark = GetRuntime().Instantiate(*markPrefab, turn, /*keepWorld=*/true);
  mark.SetName(kMarkName);
  const engine::Vec3 at = turn->Position();
  mark.SetPosition({markX, at.y, at.z});
}

// [SECTION] the hint

void PlayAids::RequestHint() {
  const TurnCycleLink* cycle = TurnCycleLink::InPlay();
  if (!cycle || cycle->IsGameOver()) return;
  if (!_space->has_value() || !_set->has_value()) return;
  if ((*_set)->Empty()) {
    engine::log::Info("[PlayAids] No code agrees with the clues: there is no hint to give");
    return;
  }
  if (!*_search) _search = std::make_shared<HintSearch>();
  if ((*_search)->Busy()) return;  // the one under way is for these rows
  (*_search)->Start(**_space, *_rows, *_state);
}

void PlayAids::Apply(Code guess) {
  GameFieldController* board = GameFieldController::Instance();
  TurnCycleLink* cycle = TurnCycleLink::InPlay();
  if (!board || !cycle || !_space->has_value()) return;
  const std::vector<std::int32_t> colours = (*_space)->ColoursOf(guess);
  // Checked before the first drop, so a guess of the wrong length leaves the guess row untouched.
  if (static_cast<int>(colours.size()) != board->CodeLength()) return;
  for (std::size_t slot = 0; slot < colours.size(); ++slot) {
    // Whatever stood in the slot is taken back by the drop, as a drop by hand does.
    DragItem* pin = PalettePin(*board, colours[slot]);
    // Pins dropped before this point stay in their slots, and the hint is not counted.
    if (!pin) return;
    pin->DropOnSlot(*board->GuessSlot(static_cast<int>(slot)));
  }
  std::string shown;
  for (const std::int32_t colour : colours) shown += (shown.empty() ? "" : " ") + std::to_string(colour);
  engine::log::Info("[PlayAids] Hint: " + shown);
  cycle->CountHint();
}

// [SECTION] every frame

void PlayAids::PlaceButton() {
  if (engine::ui::WorldRichTextLabel* label = codesLeftLabel.Get()) {
    // Once the game is over the count has nothing left to tell, and the end overlay takes its place.
    const TurnCycleLink* cycle = TurnCycleLink::InPlay();
    // _played is -1 before the first refresh and 0 on an empty board, so both hide the label.
    const bool show = *_played > 0 && cycle && !cycle->IsGameOver();
    if (label->Owner().ActiveSelf() != show) label->Owner().SetActive(show);
  }
  engine::ui::Button* button = hintButton.Get();
  if (!button) return;
  engine::SceneObject& object = button->Owner();
  const bool offered = HintOffered();
  if (object.ActiveSelf() != offered) object.SetActive(offered);
  if (!offered) return;
  // During a search the button stays visible but cannot be pressed; the key H still reaches
  // RequestHint, which returns while the search is busy.
  button->interactable = !HintSearching();
  const engine::Camera* camera = engine::Camera::Main();
  const engine::ui::Canvas* canvas = engine::ui::FindCanvas(object);
  auto* layout = object.GetComponent<engine::ui::RectLayout>();
  if (!camera || !canvas || !layout) return;
  // The board's frame moves with the camera's fit to the screen: the button follows its corner of it.
  const float scale = std::max(canvas->ScaleFactor(), 1e-6f);
  const engine::ui::UiRect area = canvas->ScreenRect();  // the canvas's own corner, on a wide screen not the screen's
  const engine::Vec3 low = camera->WorldToScreenPoint({hintCornerMin.x, hintCornerMin.y, 0.0f});
  const engine::Vec3 high = camera->WorldToScreenPoint({hintCornerMax.x, hintCornerMax.y, 0.0f});
  // With both anchors at the canvas's origin, the offsets below are plain distances from that
  // corner.
  layout->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  // Screen pixels become canvas units: with area.x 100 and scale 2, corners at x 300 and 500 give
  // offsets 100 and 200. Min and max keep the rectangle upright whichever corner projects lower.
  layout->SetOffsets({(std::min(low.x, high.x) - area.x) / scale, (std::min(low.y, high.y) - area.y) / scale},
                     {(std::max(low.x, high.x) - area.x) / scale, (std::max(low.y, high.y) - area.y) / scale});
}

void PlayAids::OnFrame() {
  if (const TurnCycleLink* cycle = TurnCycleLink::InPlay()) {
    const int played = PlayedRows(cycle->Trials());
    const CodeGenerator* secret = CodeGenerator::Instance();
    // The row count alone misses a new game that starts with as many rows as the last one had,
    // such as 0 and 0, but with another code length or number of colours.
    const bool spaceChanged =
        secret && _space->has_value() &&
        ((*_space)->Length() != static_cast<int>(secret->code.size()) ||
         (*_space)->Colours() != static_cast<int>(secret->ColorMap.size()));
    // Runs before the poll below, so a result is compared with the rows as they stand in this
    // frame.
    if (played != *_played || spaceChanged) Refresh(played);
  }
  if (GetRuntime().GetInput().GetKeyDown(engine::Key::H)) RequestHint();
  if (*_search) {
    if (const std::optional<HintSearch::Found> found = (*_search)->Poll()) {
      const TurnCycleLink* cycle = TurnCycleLink::InPlay();
      if (found->state != *_state) {
        // Dropped before any pin moves, so the player's guess row stays as it is.
        engine::log::Info("[PlayAids] A hint for rows that have changed since is dropped");
      } else if (found->guess && cycle && !cycle->IsGameOver()) {
        Apply(*found->guess);
      }
    }
    if ((*_search)->Busy()) GetRuntime().RequestFrame();  // the loop rests otherwise, and the result would wait for input
  }
  // Comes last so that the button shows this frame's rows and any search just started or finished.
  PlaceButton();
}

}  // namespace aids
