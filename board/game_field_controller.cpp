/*
 * Runs the board from the closing of the code cover to the drawing of turn rows. Creation triggers
 * the cover; the first frame then builds materials, restores a saved game, adds the palette and
 * starts the sequence that trims and copies rows, in that order, because a restore may change the
 * colour count that the palette depends on. Each frame watches the cover's animation and starts
 * the reveal of the code row once it has played through. The secret code comes from CodeGenerator
 * and the trials from TurnCycleLink, while canFinishTurn carries the state of the guess slots to
 * WorldClickBtn.
 */
#include "board/game_field_controller.h"

#include "board/color_storage_on_obj.h"
#include "board/drag_item.h"
#include "board/turn_cycle_link.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/preference_store.h"
#include "engine/render/mesh_renderer.h"
#include "rules/code_generator.h"

namespace {

// [SECTION] helpers

const CodeGenerator& Secret() {
  const CodeGenerator* generator = CodeGenerator::Instance();
  ENGINE_ASSERT(generator, "GameFieldController needs the board's CodeGenerator: add it to the board scene");
  return *generator;
}

// Asserts that a cycle is in play. CheckPinsComplete asks TurnCycleLink::InPlay() itself instead,
// so it also works while there is none.
TurnCycleLink& Cycle() {
  TurnCycleLink* cycle = TurnCycleLink::InPlay();
  ENGINE_ASSERT(cycle, "GameFieldController needs the board's GameCycle: add it to the board scene");
  return *cycle;
}

engine::MeshRenderer& RendererOf(engine::SceneObject& object) {
  auto* renderer = object.GetComponent<engine::MeshRenderer>();
  ENGINE_ASSERT(renderer, "a pin, peg or code slot without a MeshRenderer: give the template or slot one");
  return *renderer;
}

void DestroyChild(engine::SceneObject& parent, int index) {
  parent.GetRuntime()->Destroy(*parent.GetChild(index));
}

}  // namespace

GameFieldController* GameFieldController::Instance() {
  return _instance.Get();
}

int GameFieldController::CodeLength() const {
  return static_cast<int>(Secret().code.size());
}

// The index counts children of ControlArea, where the palette pins follow the guess slots. Once
// SpawnBoard has trimmed a game of code length 4, child 4 is a palette pin and no longer a slot,
// so callers must stay below CodeLength().
engine::SceneObject* GameFieldController::GuessSlot(int slot) const {
  return ControlArea->GetChild(slot);
}

// Removal is deferred to the end of the frame, so a pin that was just replaced is still a child of
// its slot. Skipping marked children keeps such a pin from making the slot count as filled.
bool GameFieldController::SlotHoldsPin(int slot) const {
  const engine::SceneObject* guessSlot = GuessSlot(slot);
  for (int i = 0; i < guessSlot->ChildCount(); ++i)
    if (!guessSlot->GetChild(i)->IsMarkedForRemoval()) return true;
  return false;
}

// [SECTION] steps

void GameFieldController::OnCreate() {
  _instance = engine::Ref<GameFieldController>(this);  // the last one created wins
  FinishedStartUp = false;
  StartAnimationClose();
}

void GameFieldController::OnFirstFrame() {
  ENGINE_ASSERT(TheCode.IsLive() && ControlArea.IsLive() && guessRow.IsLive() && trialRowFirst.IsLive() &&
                    trialRowDummy.IsLive() && PinPrefab && CluePrefab && TurnPrefab,
                "GameFieldController: a row, the control area or a template is not set in the board scene");
  EnsureMaterials();
  // All five positions are hidden, also those past the code length: ActivateSlot shows only as
  // many as the code has.
  for (int slot = 0; slot < kSlotPositions; ++slot) TheCode->GetChild(slot)->SetActive(false);

  if (Cycle().IsDaily()) {
    Cycle().RestoreFromMemory();  // the daily's rows so far; the continue marker is the normal game's
  } else if (engine::Prefs().HasKey(TurnCycleLink::kContinueKey)) {
    engine::log::Info(std::string(kLoadingLog));
    Cycle().RestoreFromMemory();  // a continued game may bring its own colour count: SpawnTurn follows it
  }
  // Runs after the restore, so the palette has one pin per colour of the game actually in play.
  SpawnControlArea();
  StartSequence(SpawnBoard());
}

void GameFieldController::OnFrame() {
  if (engine::Animator* cover = animator.Get()) {
    // Normalized time counts play-throughs of the current state, so a value above 1 means the
    // state has run its full length. The transition test holds the reveal back while the animator
    // is still blending into another state.
    const engine::Animator::StateInfo state = cover->GetCurrentAnimatorStateInfo(0);
    if (state.normalizedTime > 1.0f && !cover->IsInTransition(0) && !*FinishedStartUp) StartSequence(ActivateSlot());
  }
  // Nothing to save here: the turn cycle saves after every guess that does not end the game.
  if (GetRuntime().GetInput().GetKeyDown(engine::Key::Escape)) GetRuntime().LoadScene(0);
}

// Covers the references to scene objects and their components. The templates and the clue
// materials are not remapped.
void GameFieldController::RemapReferences(const engine::CopyMap& map) {
  map.Remap(TheCode);
  map.Remap(ControlArea);
  map.Remap(_AudioPlaceLine);
  map.Remap(_AudioPlacePin);
  map.Remap(animator);
  map.Remap(guessRow);
  map.Remap(trialRowFirst);
  map.Remap(trialRowDummy);
}

// [SECTION] the code cover and the code row

void GameFieldController::StartAnimationClose() {
  if (animator.IsLive()) animator->SetTrigger(kCloseTrigger);
}

void GameFieldController::StartAnimationOpen() {
  if (animator.IsLive()) animator->SetTrigger(kOpenTrigger);
}

// The slot is left hidden so that colouring it never shows the code; ActivateSlot makes it visible
// later.
void GameFieldController::SetCodeSlotColor(int slotnumber, int colorindex) {
  ENGINE_ASSERT(colorindex >= 0 && static_cast<std::size_t>(colorindex) < _mats->size(),
                "SetCodeSlotColor: the colour is not in play; the code must hold colours of this game only");
  engine::SceneObject* slot = TheCode->GetChild(slotnumber);
  RendererOf(*slot).sharedMaterial = (*_mats)[static_cast<std::size_t>(colorindex)];
  slot->SetActive(false);
}

engine::Sequence GameFieldController::ActivateSlot() {
  const std::vector<std::int32_t> code = Secret().code;  // a copy: the sequence outlives this step
  // Every slot is coloured and hidden before the first wait, then they appear 0.1 s apart: a code
  // of 4 is complete after about 0.4 s.
  for (std::size_t s = 0; s < code.size(); ++s) SetCodeSlotColor(static_cast<int>(s), code[s]);
  for (std::size_t i = 0; i < code.size(); ++i) {
    co_await engine::WaitSeconds{kRevealStepSeconds};
    TheCode->GetChild(static_cast<int>(i))->SetActive(true);
  }
  // Set only after the last slot is shown; from then on OnFrame starts no further reveal.
  FinishedStartUp = true;
}

// [SECTION] materials and the palette

void GameFieldController::EnsureMaterials() {
  const CodeGenerator& secret = Secret();
  const std::size_t colours = secret.ColorMap.size();
  // Only the count is compared, so repeated calls are cheap and keep the same materials. A
  // different count rebuilds the whole list.
  if (_mats->size() == colours) return;
  ENGINE_ASSERT(colours <= secret.ValidColors.size(), "more colours in play than valid colours on the board");
  _mats->clear();
  for (std::size_t c = 0; c < colours; ++c) {
    engine::MaterialRef material = engine::Material::Create(engine::Material::kStandard);
    material->name = "Pin " + std::to_string(c);
    material->SetColor("_Color", secret.ValidColors[c]);
    _mats->push_back(std::move(material));
  }
}

void GameFieldController::SpawnControlArea() {
  engine::Runtime& runtime = GetRuntime();
  EnsureMaterials();
  for (std::size_t c = 0; c < _mats->size(); ++c) {
    engine::SceneObject& pin = runtime.Instantiate(*PinPrefab, ControlArea.Get(), /*keepWorld=*/true);
    pin.SetName("Palette Pin " + std::to_string(c));
    // isClue keeps its default of false, which makes this a palette pin: a drop leaves a copy and
    // the pin itself goes home.
    pin.AddComponent<DragItem>()._AudioPlacePin = _AudioPlacePin;
    pin.AddComponent<ColorStorageOnObj>().ColorIndex = static_cast<std::int32_t>(c);
    RendererOf(pin).sharedMaterial = (*_mats)[c];
    // Centred in the room of all valid colours: fewer colours leave the same space at each end.
    const float place = static_cast<float>(c) + 0.5f * static_cast<float>(Secret().ValidColors.size() - _mats->size());
    // Pins stand 0.7 apart (0.5 enlarged by the same 1.4 as the pin). With 8 valid colours and 6
    // in play, the offset is 1, so the pins run from x = 0.7 to 4.2 within a full range of 0 to
    // 4.9.
    pin.SetLocalPosition({place * 0.5f * 1.4f, 0.0f, 0.0f});
    pin.SetLocalScale(pin.LocalScale() * 1.4f);
    pin.SetRotation(engine::QuatIdentity());
    if (auto* collider = pin.GetComponent<engine::SphereCollider>(); collider && PaletteColliderRadius > 0.0f)
      collider->radius = PaletteColliderRadius;
  }
}

// [SECTION] the board sequence

engine::Sequence GameFieldController::SpawnBoard() {
  const int length = CodeLength();
  // Read after OnFirstFrame has restored any saved game, so the layout follows that game's rows
  // and code length.
  const auto rows = static_cast<int>(Cycle().Trials().size());
  // Laid out before the rows are copied (they copy the laid-out dummy row) and before the first frame is drawn.
  if (onBoardInPlay) onBoardInPlay({.rows = rows, .codeLength = length, .colours = static_cast<int>(_mats->size())});
  // A code length of 4 removes only index 4 from each of the six parents; a length of 5 removes
  // nothing.
  for (int p = length; p < kSlotPositions; ++p) {
    // Removal waits for the end of the frame, so every index here still names the untouched rows.
    DestroyChild(*guessRow, p);
    DestroyChild(*ControlArea, p);
    DestroyChild(*trialRowFirst->GetChild(0), p);
    DestroyChild(*trialRowFirst->GetChild(1), p);
    DestroyChild(*trialRowDummy->GetChild(0), p);
    DestroyChild(*trialRowDummy->GetChild(1), p);
  }
  co_await engine::EndOfFrame{};
  co_await engine::EndOfFrame{};  // by now the removed positions are gone from the dummy row too

  // Rows 0 and 1 already exist in the scene, so copying starts at 2. With 10 trials this makes 8
  // copies, the last at z = -0.09.
  for (int i = 2; i < rows; ++i) {
    engine::SceneObject& row = GetRuntime().Instantiate(*trialRowDummy, &Owner(), /*keepWorld=*/false);
    row.SetLocalPosition({0.0f, 0.0f, -kRowSpacing * static_cast<float>(i)});
  }
  co_await engine::NextFrame{};
}

// [SECTION] turn rows and the completeness flag

void GameFieldController::SpawnTurn(int turnNum) {
  const std::vector<Trial>& trials = Cycle().Trials();
  ENGINE_ASSERT(turnNum >= 0 && static_cast<std::size_t>(turnNum) < trials.size(),
                "SpawnTurn: turnNum is no row of the board; call it for a filled entry of GameCycle::trial");
  const Trial& turn = trials[static_cast<std::size_t>(turnNum)];
  engine::Runtime& runtime = GetRuntime();
  EnsureMaterials();

  engine::SceneObject& row = runtime.Instantiate(*TurnPrefab, &Owner(), /*keepWorld=*/false);
  row.SetName("Turn " + std::to_string(turnNum));
  // Cancels the controller's own scale: at a scale of 2 the row gets 0.5 and its pins keep their
  // size. This reads x alone, so it relies on a uniform scale. The row's position below is still
  // in the controller's local units.
  row.SetLocalScale(engine::Vec3(1.0f) / Owner().LocalScale().x);
  row.SetRotation(engine::QuatIdentity());
  row.SetLocalPosition({0.0f, 0.0f, -kRowSpacing * static_cast<float>(turnNum)});

  engine::SceneObject* pins = row.GetChild(0);
  for (std::size_t i = 0; i < turn.TriedCode.size(); ++i) {
    engine::SceneObject& pin = runtime.Instantiate(*PinPrefab, pins, /*keepWorld=*/false);
    const std::int32_t colour = turn.TriedCode[i];
    ENGINE_ASSERT(colour < static_cast<std::int32_t>(_mats->size()), "SpawnTurn: a guess holds a colour not in play");
    // A negative colour marks a position without a colour; its pin is still placed but keeps the
    // template's material.
    if (colour >= 0) RendererOf(pin).sharedMaterial = (*_mats)[static_cast<std::size_t>(colour)];
    // Pins run towards -x from the row's origin: with an offset of 0.6 the third pin sits at x =
    // -1.2.
    pin.SetLocalPosition({-(PinPositionOffset * static_cast<float>(i)), 0.0f, 0.0f});
    pin.SetRotation(engine::QuatIdentity());
  }

  engine::SceneObject* pegs = row.GetChild(1);
  for (std::size_t i = 0; i < turn.Clues.size(); ++i) {
    const CluesState clue = turn.Clues[i];
    if (clue == CluesState::empty) continue;  // its place stays free all the same
    const auto state = static_cast<std::size_t>(clue);
    ENGINE_ASSERT(state < ClueMaterials.size(),
                  "ClueMaterials needs an entry per clue state (3): set them in the scene");
    engine::SceneObject& peg = runtime.Instantiate(*CluePrefab, pegs, /*keepWorld=*/false);
    RendererOf(peg).sharedMaterial = ClueMaterials[state];
    // The place comes from the clue's index and not from the number of pegs made, so a skipped
    // empty clue leaves a gap.
    peg.SetLocalPosition({-(CluePositionOffset * static_cast<float>(i)), 0.0f, 0.0f});
    peg.SetRotation(engine::QuatIdentity());
  }

  if (engine::AudioSource* sound = _AudioPlaceLine.Get()) sound->Play();
}

// Starts from true and lets the first empty slot, or a finished game, clear the flag.
// WorldClickBtn copies the result every frame, so this must run again whenever a slot's content
// changes.
void GameFieldController::CheckPinsComplete() {
  canFinishTurn = true;
  // A finished game takes no further guess: the finish-turn button stays idle.
  if (const TurnCycleLink* cycle = TurnCycleLink::InPlay(); cycle && cycle->IsGameOver()) {
    canFinishTurn = false;
    return;
  }
  const int length = CodeLength();
  for (int i = 0; i < length; ++i) {
    if (!SlotHoldsPin(i)) {
      canFinishTurn = false;
      return;
    }
  }
}

void GameFieldController::ResetComplete() {
  canFinishTurn = false;
}
