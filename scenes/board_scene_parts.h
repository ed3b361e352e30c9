// The parts the board scene is built from; scenes/board_scene.cpp puts them together in this order: the board
// with its rows, code row and cover (board_scene_board.cpp), the control area with the guess row, the guess slots
// and the finish key (board_scene_controls.cpp), and the overlay with the end-of-game message
// (board_scene_overlay.cpp). The meshes and materials they share are in board_scene_look.cpp.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_shapes.h"
#include "scenes/board_scene_values.h"

namespace aids {
class LookBackScreen;
class PlayAids;
}  // namespace aids

class GameCycle;
class GameFieldController;
class UIController;

namespace engine {
class SceneObject;
}

namespace board_scene {

// [SECTION] meshes and materials

// A copy of a y-up mesh turned to face the camera: +y becomes -z (towards the viewer), shifted along z.
engine::MeshRef FaceCamera(const engine::MeshRef& mesh, float zShift, float xShift = 0.0f);
// A hole in the wood: a flat disc darkening towards its middle, read as a recess under the board's material.
engine::MeshRef Dish(float radius);
// The standard lit material with a colour and a glossiness.
engine::MaterialRef Lit(const char* name, Color color, float glossiness);

// The board plate of that size: its grained face in bands across the board, the last mesh its bevelled sides.
std::vector<engine::MeshRef> WoodPlate(float width, float length, float thickness, float bevel);
// An inlay of darker wood let into the plate (under the code row, under the palette).
engine::MeshRef InlayMesh(float width, float length);
// The code cover's lid of that width, its right end at its origin (scaling x runs it out to the left).
engine::MeshRef LidMesh(float width);

// The pin symbols' meshes and their inks, by colour index.
std::vector<engine::MeshRef> SymbolMeshes();
std::vector<engine::MaterialRef> SymbolInks();

struct Look {
  engine::MeshRef pin = FaceCamera(engine::meshes::Pin(), 1.0f - engine::PinShape{}.headRadius);  // head at 0
  engine::MeshRef peg = FaceCamera(engine::meshes::Peg(), 0.0f);                                  // base at 0
  engine::MeshRef pinHole = Dish(kPinHoleRadius);
  engine::MeshRef pegHole = Dish(kPegHoleRadius);
  engine::MeshRef socket = Dish(kSocketRadius);
  engine::MaterialRef wood = Lit("Wood", kWood, kWoodGlossiness);
  engine::MaterialRef tray = Lit("Tray", kTrayWood, kWoodGlossiness);
  engine::MaterialRef lacquer = Lit("Lacquer", kLacquer, 0.78f);
  engine::MaterialRef neutralPin = Lit("Pin", Color(0.55f, 0.55f, 0.56f), kPinGlossiness);
  engine::MaterialRef white = Lit("Check", Color(0.97f, 0.97f, 0.95f), 0.4f);
  std::vector<engine::MeshRef> symbols = SymbolMeshes();  // by colour index
  std::vector<engine::MaterialRef> inks = SymbolInks();   // by colour index: dark on light pins, light on dark
};

// A PinSymbol on a new child "Symbol" of the pin (drawn only while symbols are on).
void AddSymbol(engine::SceneObject& symbol, const Look& look);

// An object drawing mesh with material at position under parent (nullptr: a root).
engine::SceneObject& Visual(engine::Runtime& runtime, const std::string& name, engine::SceneObject* parent,
                            engine::MeshRef mesh, engine::MaterialRef material, Vec3 position,
                            bool castShadows = true);

// The x of a slot's column: slot i of every row, of the guess row and of the code row shares one.
inline float ColumnX(int slot) {
  return kColumn0X + kColumnPitch * static_cast<float>(slot);
}

// [SECTION] the board laid out for what is played (board_scene_fit.cpp)
//
// The scene is built for five slots, eight colours and fifteen rows; once the board controller knows what is
// played it calls FitBoardToPlay. The pin columns, the peg columns and what belongs to them (the code row, its
// cover and inlay, the guess row and slots, the finish key, the codes-left line, the mark, the hint button) form
// one group: the pegs follow the last slot in play at the gap they keep after slot 4, and the group moves so that
// the rows stay centred as five slots are. The top comes down to the last row, the plate narrows to what the
// group and the palette need, and the camera frames the plate.

struct BoardFit {
  float drop = 0.0f;         // the board's top comes down by this
  float columnShift = 0.0f;  // the slots' columns and what starts with them move right by this
  float endShift = 0.0f;     // what follows the last slot (the pegs, the cover's end and housing, the key, the hint)
  float markShift = 0.0f;    // the mark right of the last peg
  float plateHalfWidth = kPlateHalfWidth;
  float plateTop = kPlateTop;
  Vec2 frameMin{0.0f};  // the world rectangle on z = 0 the camera shows whole
  Vec2 frameMax{0.0f};
  float codesLeftX = kCodesLeftX;          // the codes-left line's left end
  float codesLeftWidth = kCodesLeftWidth;  // and its box, in label pixels
};
// What a board of these rows, slots and colours sets; the counts are clamped to what the board holds.
BoardFit FitFor(const GameFieldController::InPlay& play);
// Moves and rebuilds the parts of the scene built by the other builders as FitFor says.
void FitBoardToPlay(engine::Runtime& runtime, const GameFieldController::InPlay& play);

// [SECTION] the parts, in the order the scene builds them

// The plate with its inlays, the board controller with its rows and templates, the code row under its cover.
GameFieldController& BuildBoard(engine::Runtime& runtime, const Look& look);
// The guess row, the control area with its guess slots, and the finish key with the board's keys on game.
void BuildControlArea(engine::Runtime& runtime, const Look& look, GameFieldController& field, GameCycle& cycle,
                      engine::SceneObject& game);
// The overlay's canvas with the end-of-game message and its two buttons.
UIController& BuildOverlay(engine::Runtime& runtime);

// The end-of-game card reaches up to a line of the board just below row 0, so that on a board the camera centres
// (fewer rows, a taller screen) it covers the guess row and the palette whole instead of cutting through their
// pins; it never gets lower than its own height (kPanelTop), nor reaches over row 0 where that height leaves it
// free. It follows the camera every frame: the window may turn or resize.
class EndCardReach : public engine::ComponentOf<EndCardReach> {
 public:
  float boardLine = 0.0f;                // world y on z = 0 the card's top reaches up to
  engine::Ref<engine::SceneObject> card;  // the message area: a RectLayout anchored to the canvas's bottom

  // The card's top in reference pixels above the canvas's bottom, for the line at lineScreenY screen pixels above
  // the screen's bottom and a canvas of scale pixels per reference pixel.
  static float TopFor(float lineScreenY, float scale);

 protected:
  void OnFrame() override;
};
// Lays the end buttons (the children of the overlay's button area) out side by side in equal shares.
void SpreadEndButtons(engine::SceneObject& area);
// The play aids on game, their labels and the hint button on the overlay's canvas (board_scene_aids.cpp).
aids::PlayAids& BuildPlayAids(engine::Runtime& runtime, const Look& look, engine::SceneObject& game,
                              UIController& overlay);
// The look-back panel over the board and its button among the end buttons.
aids::LookBackScreen& BuildLookBack(engine::Runtime& runtime, UIController& overlay);

}  // namespace board_scene
