#include "game/game_cycle.h"

#include <optional>
#include <span>
#include <string>
#include <utility>

#include "board/color_storage_on_obj.h"
#include "board/game_field_controller.h"
#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/analytics/analytics_service.h"
#include "engine/platform/preference_store.h"
#include "rules/board_settings.h"
#include "rules/code_generator.h"
#include "rules/daily_code.h"
#include "rules/daily_launch.h"
#include "rules/daily_record.h"
#include "rules/game_statistics.h"
#include "rules/hint_counters.h"
#include "rules/save_game.h"
#include "rules/share_text.h"
#include "screens/ui_controller.h"
#include "services/qvd_handling.h"
#include "services/statix_events.h"

namespace {

CodeGenerator& Secret() {
  CodeGenerator* generator = CodeGenerator::Instance();
  ENGINE_ASSERT(generator, "GameCycle needs the board's CodeGenerator: add it to the board scene");
  return *generator;
}

GameFieldController& Board() {
  GameFieldController* board = GameFieldController::Instance();
  ENGINE_ASSERT(board, "GameCycle needs the board's GameFieldController: add it to the board scene");
  return *board;
}

// Why a save cannot be continued on this board with its own colour count, or nullopt when it can. The save
// carries its colour count: a player who lowered "NumColors" and restarted before continuing still gets the
// game that was saved, with a palette and materials for every colour it holds.
std::optional<std::string> ColourFault(const SaveGame& game, std::size_t validColours) {
  const std::int32_t colours = game.numColors;
  if (!BoardSettings::kNumColors.Contains(colours) || static_cast<std::size_t>(colours) > validColours)
    return "\"numColors\" " + std::to_string(colours) + " is no colour count of this board";
  for (const std::int32_t colour : game.saveCode)
    if (colour < 0 || colour >= colours) return "the code holds colour " + std::to_string(colour);
  for (std::int32_t row = 0; row < game.saveTurn; ++row)
    for (const std::int32_t colour : game.saveTrial[static_cast<std::size_t>(row)].TriedCode)
      if (colour >= colours) return "row " + std::to_string(row) + " holds colour " + std::to_string(colour);
  return std::nullopt;
}

}  // namespace

GameCycle* GameCycle::Instance() {
  return _instance.Get();
}

void GameCycle::OnCreate() {
  _instance = engine::Ref<GameCycle>(this);  // the last one created wins
  // The board and the overlay below call back whichever cycle is in play at the time of the call.
  TurnCycleLink::SetFinder([]() -> TurnCycleLink* { return Instance(); });
  UIController::SetCycleClear([] {
    if (GameCycle* cycle = Instance()) cycle->Clear();
  });
  trial.assign(static_cast<std::size_t>(BoardSettings::NumTrials()), Trial{});
  Turn = 0;
  TakeDaily();
}

// After the code generator's creation step (it comes first on the board's game object), so the daily's code
// replaces the one drawn from the settings before the board reads it.
void GameCycle::TakeDaily() {
  std::optional<DailyRecord::Start> start = DailyLaunch::Take();
  if (!start) return;
  CodeGenerator& secret = Secret();
  if (secret.ValidColors.size() < static_cast<std::size_t>(DailyCode::kNumColors)) {
    engine::log::Error("[GameCycle] The board has too few colours for the daily; a normal game is played");
    return;
  }
  _daily = start->number;
  secret.code = std::move(start->code);
  secret.SetColorCount(DailyCode::kNumColors);
  trial.assign(static_cast<std::size_t>(DailyCode::kNumTrials), Trial{});
  _dailyRows = std::move(start->saved);
  engine::log::Info("[GameCycle] Daily #" + std::to_string(*_daily) + (*_dailyRows ? " continues" : " starts"));
}

std::optional<int> GameCycle::DailyNumber() const {
  return IsDaily() ? std::optional<int>(*_daily) : std::nullopt;
}

void GameCycle::RemapReferences(const engine::CopyMap& map) {
  map.Remap(ControlArea);
  map.Remap(uicontrol);
}

// [SECTION] turns

void GameCycle::AddTrialToBoard() {
  if (*_ended) {
    engine::log::Info("[GameCycle] The game has ended; the guess is not taken");
    return;
  }
  ENGINE_ASSERT(ControlArea.IsLive(), "GameCycle.ControlArea is not set: point it at the board's control area");
  const CodeGenerator& secret = Secret();
  if (Turn < static_cast<std::int32_t>(trial.size())) {
    std::vector<std::int32_t> guess(secret.code.size(), -1);
    for (std::size_t i = 0; i < guess.size(); ++i) {
      engine::SceneObject* slot = ControlArea->GetChild(static_cast<int>(i));
      // The first pin that stays: one replaced in this frame is still a child until the removal flush.
      for (int c = 0; c < slot->ChildCount(); ++c) {
        engine::SceneObject* pin = slot->GetChild(c);
        if (pin->IsMarkedForRemoval()) continue;
        const auto* colour = pin->GetComponent<ColorStorageOnObj>();
        guess[i] = colour ? colour->ColorIndex : -1;
        if (emptyColors) GetRuntime().Destroy(*pin);
        break;
      }
    }
    trial[static_cast<std::size_t>(Turn)] = Trial(std::move(guess));
    Board().SpawnTurn(Turn);
    ++Turn;
  }
  Instance()->EvaluateTrial();
}

void GameCycle::EvaluateTrial() {
  if (*_ended || Turn <= 0) return;
  const Trial& latest = trial[static_cast<std::size_t>(Turn - 1)];
  if (latest.CorrectCode()) {  // before the loss test: a win on the last row is a win
    EndGame(true);
  } else if (Turn == static_cast<std::int32_t>(trial.size())) {
    EndGame(false);
  } else {
    Instance()->SaveToMemory();
  }
}

void GameCycle::EndGame(bool won) {
  _ended = true;
  // Written before the statistics, whose update saves the store. The game is kept for a look back at it
  // (the end overlay, the statistics panel) until the next one ends.
  HintCounters::RecordEnd(won, hintsUsed);
  engine::Prefs().SetString(SaveGame::kLastFinishedKey, ToSaveGame().ToJson());
  // Every counter and the daily's record are stored before the message can show.
  GameStatistics::RecordFinishedGame({won, Turn, DailyNumber()});
  ENGINE_ASSERT(uicontrol.IsLive(), "GameCycle.uicontrol is not set: point it at the overlay's UIController");
  if (won) {
    uicontrol->SetWinText(Turn);
  } else {
    uicontrol->SetLooseText();
  }
  const CodeGenerator& secret = Secret();
  uicontrol->SetSharedResult({.daily = DailyNumber(),
                              .codeLength = static_cast<int>(secret.code.size()),
                              .numColors = static_cast<int>(secret.ColorMap.size()),
                              .numRows = static_cast<int>(trial.size()),
                              .won = won,
                              .hintsUsed = hintsUsed,
                              .played = std::span<const Trial>(trial.data(), static_cast<std::size_t>(Turn))});
  StatixEvents::SendGameEnd(static_cast<int>(trial.size()), static_cast<int>(secret.code.size()),
                            static_cast<int>(secret.ColorMap.size()), won);
  DeleteFromMemory();
  engine::analytics::Flush();  // a save point: the game's events reach their file with it
  StartSequence(SetReturn());
}

engine::Sequence GameCycle::SetReturn() {
  Board().StartAnimationOpen();
  co_await engine::WaitSeconds{kEndStepSeconds};
  if (QVDHandling* ads = QVDHandling::Instance()) ads->ShowFinishedAd();
  if (uicontrol.IsLive()) uicontrol->ShowMessageArea(true);
  co_await engine::WaitSeconds{kEndStepSeconds};
  if (uicontrol.IsLive()) uicontrol->ShowEndButtons(true);
}

void GameCycle::Clear() {
  if (IsDaily() && *_ended) {
    // Play again after a daily is a new normal game: a continue marker left from earlier must not bring back
    // the saved normal game on the next board (it stays saved until that game's first guess replaces it).
    engine::PreferenceStore& prefs = engine::Prefs();
    if (prefs.HasKey(kContinueKey)) {
      prefs.DeleteKey(kContinueKey);
      prefs.Save();
    }
  }
  _daily = 0;
  _dailyRows = std::nullopt;
  trial.assign(static_cast<std::size_t>(BoardSettings::NumTrials()), Trial{});
  Turn = 0;
  hintsUsed = 0;
  _ended = false;
}

void GameCycle::CountHint() {
  ++hintsUsed;
  HintCounters::CountHint();
  // A game already saved keeps its count at once; before the first row there is nothing to continue yet.
  if (Turn > 0 && !*_ended) SaveToMemory();
}

// [SECTION] the saved game

void GameCycle::SaveToMemory() {
  if (*_ended) return;  // a finished game is never saved again
  const SaveGame game = ToSaveGame();
  if (IsDaily()) {
    DailyRecord::SaveProgress(*_daily, game);  // saves the store
    return;
  }
  engine::PreferenceStore& prefs = engine::Prefs();
  prefs.SetString(SaveGame::kPreferenceKey, game.ToJson());
  prefs.Save();
  engine::analytics::Flush();  // a save point: the turn's events reach their file with it
}

SaveGame GameCycle::ToSaveGame() const {
  const CodeGenerator& secret = Secret();
  SaveGame game;
  game.saveCode = secret.code;
  game.saveTrial = trial;
  game.saveTurn = Turn;
  game.numColors = static_cast<std::int32_t>(secret.ColorMap.size());
  game.hintsUsed = hintsUsed;
  return game;
}

void GameCycle::RestoreFromMemory() {
  if (IsDaily()) {
    // DailyRecord::Begin checked the rows against the day's code and settings.
    std::optional<SaveGame> rows = std::move(*_dailyRows);
    _dailyRows = std::nullopt;
    if (!rows) return;
    trial = std::move(rows->saveTrial);
    Turn = rows->saveTurn;
    hintsUsed = rows->hintsUsed;
    GameFieldController& board = Board();
    for (std::int32_t row = 0; row < Turn; ++row) board.SpawnTurn(row);
    return;
  }
  engine::PreferenceStore& prefs = engine::Prefs();
  if (!prefs.HasKey(SaveGame::kPreferenceKey)) return;
  CodeGenerator& secret = Secret();
  std::optional<SaveGame> game = SaveGame::FromJson(prefs.GetString(SaveGame::kPreferenceKey));
  if (game) {
    if (const std::optional<std::string> fault = ColourFault(*game, secret.ValidColors.size())) {
      engine::log::Warning("[GameCycle] LastGame does not fit this board: " + *fault);
      game.reset();
    }
  }
  if (!game) {
    // Nothing of it can be trusted: drop it, so the menu stops offering it, and play the fresh code.
    engine::log::Warning("[GameCycle] The saved game cannot be continued; it is deleted and a new game starts");
    DeleteFromMemory();
    return;
  }

  secret.code = std::move(game->saveCode);
  secret.SetColorCount(game->numColors);  // the save's own count, not the one read at creation

  trial = std::move(game->saveTrial);
  Turn = game->saveTurn;
  hintsUsed = game->hintsUsed;
  GameFieldController& board = Board();
  for (std::int32_t row = 0; row < Turn; ++row) board.SpawnTurn(row);
}

void GameCycle::DeleteFromMemory() {
  if (IsDaily()) return;  // DailyRecord::Finish cleared the daily's rows; "LastGame" is another game's
  engine::PreferenceStore& prefs = engine::Prefs();
  if (!prefs.HasKey(SaveGame::kPreferenceKey)) return;
  prefs.DeleteKey(SaveGame::kPreferenceKey);
  prefs.Save();
}
