// BoardWorld: a TestWorld with the real board scene loaded headless, and the hands of a player: touches at
// the screen points the camera projects the board's objects to, keys, and a few reads of what the board
// shows (the turn rows' colours and pegs, the code row).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "achievements/achievement_manager.h"
#include "board/color_storage_on_obj.h"
#include "board/drag_item.h"
#include "board/game_field_controller.h"
#include "board/world_click_btn.h"
#include "engine/core/assert.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text_label.h"
#include "localization/text_manager.h"
#include "rules/code_generator.h"
#include "game/game_cycle.h"
#include "scenes/board_scene.h"
#include "screens/ui_controller.h"
#include "tests/utility/test_world.h"

namespace game::test {

struct BoardSettingsRow {
  int codeLength = 5;
  int numColors = 8;
  int numTrials = 12;
};

// One drawn turn row as the player reads it: pin colours by slot (-1: the template's grey) and the pegs.
struct ShownRow {
  std::vector<int> pins;
  std::vector<int> pegs;  // clue states by peg place; 0 where a place has no peg
  friend bool operator==(const ShownRow&, const ShownRow&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const ShownRow& row) {
  out << "pins";
  for (int p : row.pins) out << ' ' << p;
  out << " | pegs";
  for (int p : row.pegs) out << ' ' << p;
  return out;
}

class BoardWorld : public TestWorld {
 public:
  static constexpr int kWidth = 1080;  // a 360 × 640 dp phone at 3 pixels per dp
  static constexpr int kHeight = 1920;
  static constexpr float kDpi = 480.0f;

  BoardWorld() {
    Tarvo::Localization::TextManager::ResetForTesting();
    Tarvo::Localization::TextManager::LanguageChange.Clear();
    Tarvo::Utility::AchievementManager::ResetForTesting();
    engine::Screen::SetSize(kWidth, kHeight);
    engine::Screen::SetDpi(kDpi);
    engine::random::Seed(20240611);
    Prefs().SetInt("SELECTED_LANGUAGE", 0);
    // The menu's stand-in: Escape and the end buttons lead here.
    Runtime().RegisterScene(0, "Menu", [this](engine::Runtime&) { ++menuLoads; });
  }
  ~BoardWorld() {
    Tarvo::Localization::TextManager::LanguageChange.Clear();
    engine::Screen::SetSize(540, 960);
    engine::Screen::SetDpi(160.0f);
  }

  int menuLoads = 0;

  // Stores the settings as the menu does and opens the board; its first frame has run afterwards.
  void Open(BoardSettingsRow settings = {}) {
    Prefs().SetInt("CodeLength", settings.codeLength);
    Prefs().SetInt("NumColors", settings.numColors);
    Prefs().SetInt("NumTrials", settings.numTrials);
    OpenBoardSceneForTest(Runtime(), kStep);
  }

  // Replaces the drawn code before the reveal has read it (the cover takes 0.7 s to close).
  void SetCode(std::vector<std::int32_t> code) {
    CodeGenerator& generator = Code();
    ENGINE_ASSERT(code.size() == generator.code.size(), "SetCode: give one colour per slot of the game's code");
    generator.code = std::move(code);
    generator.FillColorMap();
  }

  void Reveal() {
    RunUntil([&] { return Field().IsFinishedStartUp(); }, 240);
  }

  template <class Condition>
  int RunUntil(Condition condition, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (condition()) return frame;
      Step();
    }
    ENGINE_ASSERT(condition(), "RunUntil: the condition did not come true in time");
    return maxFrames;
  }

  // [SECTION] the scene's pieces
  GameFieldController& Field() { return Must(GameFieldController::Instance(), "GameFieldController"); }
  GameCycle& Cycle() { return Must(GameCycle::Instance(), "GameCycle"); }
  CodeGenerator& Code() { return Must(CodeGenerator::Instance(), "CodeGenerator"); }
  UIController& Overlay() { return Must(Runtime().FindObjectOfType<UIController>(true), "UIController"); }
  WorldClickBtn& FinishKey() { return Must(Runtime().FindObjectOfType<WorldClickBtn>(), "WorldClickBtn"); }
  engine::Camera& Camera() { return Must(engine::Camera::Main(), "Camera"); }

  std::string Message() {
    return Overlay().MessageArea->GetChild(0)->GetComponent<engine::ui::RichTextLabel>()->Text();
  }

  engine::SceneObject& Slot(int slot) { return *Field().GuessSlot(slot); }
  engine::SceneObject& PalettePin(int colour) {
    engine::SceneObject& area = *Field().ControlArea;
    for (int i = 0; i < area.ChildCount(); ++i) {
      engine::SceneObject* child = area.GetChild(i);
      auto* drag = child->GetComponent<DragItem>();
      auto* store = child->GetComponent<ColorStorageOnObj>();
      if (drag && !drag->isClue && store && store->ColorIndex == colour) return *child;
    }
    ENGINE_ASSERT(false, "PalettePin: no palette pin of that colour");
    return area;
  }
  // The pin that stays in a slot, or nullptr.
  engine::SceneObject* PinIn(int slot) {
    engine::SceneObject& guessSlot = Slot(slot);
    for (int i = 0; i < guessSlot.ChildCount(); ++i)
      if (!guessSlot.GetChild(i)->IsMarkedForRemoval()) return guessSlot.GetChild(i);
    return nullptr;
  }
  int ColourIn(int slot) {
    engine::SceneObject* pin = PinIn(slot);
    return pin ? pin->GetComponent<ColorStorageOnObj>()->ColorIndex : -1;
  }
  std::vector<int> Guess() {
    std::vector<int> colours;
    for (int slot = 0; slot < Field().CodeLength(); ++slot) colours.push_back(ColourIn(slot));
    return colours;
  }

  // [SECTION] hands
  engine::Vec2 ScreenOf(engine::Vec3 world) {
    const engine::Vec3 screen = Camera().WorldToScreenPoint(world);
    return {screen.x, screen.y};
  }
  engine::Vec2 ScreenOf(const engine::SceneObject& object) { return ScreenOf(object.Position()); }

  void Down(engine::Vec2 at) { Runtime().GetInput().PointerDown(0, at), Step(); }
  void Move(engine::Vec2 to) { Runtime().GetInput().PointerMove(0, to), Step(); }
  void Up(engine::Vec2 at) { Runtime().GetInput().PointerUp(0, at), Step(); }
  void Drag(engine::Vec2 from, engine::Vec2 to) {
    Down(from);
    Move(0.5f * (from + to));
    Move(to);
    Up(to);
    Step();  // the removal flush and the button's look at the new flag
  }
  void Tap(engine::Vec2 at) {
    Down(at);
    Up(at);
    Step();
  }
  void Key(engine::Key key) {
    Runtime().GetInput().KeyDown(key);
    Step();
    Runtime().GetInput().KeyUp(key);
    Step();
  }

  void PlaceGuess(const std::vector<int>& colours) {
    for (std::size_t slot = 0; slot < colours.size(); ++slot)
      Drag(ScreenOf(PalettePin(colours[slot])), ScreenOf(Slot(static_cast<int>(slot))));
  }
  void Submit() { Tap(ScreenOf(FinishKey().Owner())); }
  void Play(const std::vector<int>& colours) {
    PlaceGuess(colours);
    Submit();
  }

  // [SECTION] what the board shows
  engine::SceneObject* TurnRow(int row) {
    engine::SceneObject& board = Field().Owner();
    for (int i = 0; i < board.ChildCount(); ++i)
      if (board.GetChild(i)->Name() == "Turn " + std::to_string(row)) return board.GetChild(i);
    return nullptr;
  }
  int TurnRowCount() {
    int rows = 0;
    engine::SceneObject& board = Field().Owner();
    for (int i = 0; i < board.ChildCount(); ++i) rows += board.GetChild(i)->Name().starts_with("Turn ") ? 1 : 0;
    return rows;
  }
  int ColourOfMaterial(const engine::SceneObject& pin) {
    const auto& mats = Field().Materials();
    const engine::MaterialRef& material = pin.GetComponent<engine::MeshRenderer>()->sharedMaterial;
    for (std::size_t c = 0; c < mats.size(); ++c)
      if (mats[c] == material) return static_cast<int>(c);
    return -1;
  }
  // The code row as it stands: the colour of every shown slot, -1 for a hidden one.
  std::vector<int> ShownCode() {
    std::vector<int> colours;
    engine::SceneObject& code = *Field().TheCode;
    for (int slot = 0; slot < code.ChildCount(); ++slot)
      colours.push_back(code.GetChild(slot)->ActiveSelf() ? ColourOfMaterial(*code.GetChild(slot)) : -1);
    return colours;
  }
  ShownRow Shown(int row) {
    engine::SceneObject* turn = TurnRow(row);
    ENGINE_ASSERT(turn, "Shown: that row has not been drawn");
    ShownRow shown;
    engine::SceneObject* pins = turn->GetChild(0);
    for (int i = 0; i < pins->ChildCount(); ++i) shown.pins.push_back(ColourOfMaterial(*pins->GetChild(i)));
    shown.pegs.assign(static_cast<std::size_t>(pins->ChildCount()), 0);
    engine::SceneObject* pegs = turn->GetChild(1);
    const auto& clueMaterials = Field().ClueMaterials;
    for (int i = 0; i < pegs->ChildCount(); ++i) {
      engine::SceneObject* peg = pegs->GetChild(i);
      const auto place = static_cast<std::size_t>(std::lround(-peg->LocalPosition().x / Field().CluePositionOffset));
      const engine::MaterialRef& material = peg->GetComponent<engine::MeshRenderer>()->sharedMaterial;
      for (std::size_t state = 0; state < clueMaterials.size(); ++state)
        if (clueMaterials[state] == material && place < shown.pegs.size()) shown.pegs[place] = static_cast<int>(state);
    }
    return shown;
  }

 private:
  template <class T>
  static T& Must(T* component, const char* what) {
    ENGINE_ASSERT(component, "the board scene has no such component");
    (void)what;
    return *component;
  }
};

}  // namespace game::test
