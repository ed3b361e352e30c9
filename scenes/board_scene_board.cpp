// The board: the plate with its grain and inlays, the board controller with the templates of its turn rows and
// its first two rows of holes, and the code row under the cover that runs over it.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/board_sound.h"
#include "board/game_field_controller.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/object_template.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "scenes/board_scene_parts.h"

namespace board_scene {
namespace {

using engine::Quat;
using engine::SceneObject;

// [SECTION] the plate

// How the wood's grain tints a point of the plate's face: warped lines along the board's length.
float Grain(float x, float y) {
  const float warp = 0.55f * std::sin(y * 0.37f + x * 0.9f) + 0.25f * std::sin(y * 1.3f + 1.7f);
  return 0.94f + 0.05f * std::sin((x + warp) * 5.2f) + 0.02f * std::sin((x + 0.6f * warp) * 11.0f);
}

}  // namespace

// The board plate, y-up like the engine's shapes: its face a fine grid tinted by the grain, bevelled edges
// and walls. No bottom: nothing ever sees it, and the plate only receives shadows.
// The plate's grained face comes in bands across the board, each its own mesh: a frame that draws only a
// part of the screen again (a dragged pin) then works through the bands there, not the whole face. The
// last mesh is the plate's bevelled sides.
std::vector<engine::MeshRef> WoodPlate(float width, float length, float thickness, float bevel) {
  constexpr float kStepX = 0.1f;  // the grain's lines need about six vertices across each
  constexpr float kStepY = 0.3f;
  constexpr int kRowsPerBand = 4;
  const float hw = 0.5f * width - bevel;
  const float hl = 0.5f * length - bevel;
  const int columns = static_cast<int>(std::ceil(2.0f * hw / kStepX));
  const int rows = static_cast<int>(std::ceil(2.0f * hl / kStepY));
  std::vector<engine::MeshRef> meshes;
  engine::MeshBuilder builder;
  auto tint = [&](float x, float y) {
    const float shade = Grain(x, y);
    builder.SetTint({shade, shade * 0.985f, shade * 0.97f, 1.0f});
  };
  std::vector<std::uint32_t> previous;
  for (int j = 0; j <= rows; ++j) {
    const float y = -hl + 2.0f * hl * static_cast<float>(j) / static_cast<float>(rows);
    auto addRow = [&] {
      std::vector<std::uint32_t> row;
      for (int i = 0; i <= columns; ++i) {
        const float x = -hw + 2.0f * hw * static_cast<float>(i) / static_cast<float>(columns);
        tint(x, y);
        row.push_back(builder.AddVertex({x, 0.0f, -y}, {0, 1, 0}, {0.5f + 0.5f * x / hw, 0.5f + 0.5f * y / hl}));
      }
      return row;
    };
    std::vector<std::uint32_t> current = addRow();
    if (j > 0)
      for (int i = 0; i < columns; ++i) {
        const auto a = static_cast<std::size_t>(i);
        builder.AddQuad(previous[a], previous[a + 1], current[a + 1], current[a]);
      }
    if (j > 0 && (j % kRowsPerBand == 0 || j == rows)) {
      // The band ends here; the next one starts from the same vertices, so the face has no seams.
      meshes.push_back(FaceCamera(builder.Build("Board Plate"), 0.0f));
      builder = engine::MeshBuilder();
      if (j < rows) current = addRow();
    }
    previous = std::move(current);
  }
  // The four sides, each a bevel strip above a wall, walking around the plate (as meshes::Board does).
  const Vec2 corners[4] = {
      {hw + bevel, hl + bevel}, {hw + bevel, -hl - bevel}, {-hw - bevel, -hl - bevel}, {-hw - bevel, hl + bevel}};
  for (int side = 0; side < 4; ++side) {
    const Vec2 p0 = corners[side];
    const Vec2 p1 = corners[(side + 1) % 4];
    const Vec2 along = glm::normalize(p1 - p0);
    const Vec2 out(-along.y, along.x);
    const Vec2 inner0 = p0 - out * bevel + along * bevel;
    const Vec2 inner1 = p1 - out * bevel - along * bevel;
    tint(inner0.x, inner0.y);
    // z is -y here, a mirror: the corners go round the other way to face outwards.
    builder.AddFlatPolygon(
        {{inner1.x, 0, -inner1.y}, {p1.x, -bevel, -p1.y}, {p0.x, -bevel, -p0.y}, {inner0.x, 0, -inner0.y}},
        glm::normalize(Vec3(out.x, 1.0f, -out.y)));
    builder.SetTint({0.8f, 0.78f, 0.76f, 1.0f});
    builder.AddFlatPolygon(
        {{p1.x, -bevel, -p1.y}, {p1.x, -thickness, -p1.y}, {p0.x, -thickness, -p0.y}, {p0.x, -bevel, -p0.y}},
        {out.x, 0.0f, -out.y});
  }
  meshes.push_back(FaceCamera(builder.Build("Board Plate Sides"), 0.0f));
  return meshes;
}

engine::MeshRef InlayMesh(float width, float length) {
  engine::BoardShape shape;
  shape.width = width;
  shape.length = length;
  shape.thickness = 0.02f;
  shape.bevel = 0.06f;
  return FaceCamera(engine::meshes::Board(shape), 0.0f);
}

engine::MeshRef LidMesh(float width) {
  engine::CoverShape shape;
  shape.width = width;
  shape.depth = kLidDepth;
  shape.height = kLidHeight;
  shape.wallHeight = 0.35f;
  // The lid's right end is its origin, so scaling x runs it out of the housing and back in.
  return FaceCamera(engine::meshes::Cover(shape), 0.0f, -0.5f * width);
}

namespace {

void BuildPlate(engine::Runtime& runtime, const Look& look) {
  const float length = kPlateTop - kPlateBottom;
  std::vector<engine::MeshRef> parts = WoodPlate(2.0f * kPlateHalfWidth, length, kPlateThickness, kPlateBevel);
  SceneObject& plate =
      Visual(runtime, "Board Plate", nullptr, parts.back(), look.wood, {0.0f, 0.5f * (kPlateTop + kPlateBottom), kSurfaceZ}, false);
  parts.pop_back();
  for (std::size_t band = 0; band < parts.size(); ++band)
    Visual(runtime, "Board Plate Band " + std::to_string(band), &plate, parts[band], look.wood, Vec3(0.0f), false);

  // Darker inlays under the code row and the palette.
  auto inlay = [&](const char* name, float x0, float x1, float y0, float y1) {
    Visual(runtime, name, nullptr, InlayMesh(x1 - x0, y1 - y0), look.tray,
           {0.5f * (x0 + x1), 0.5f * (y0 + y1), kSurfaceZ - kInlayLift}, false);
  };
  inlay("Code Inlay", kCodeInlayLeft, kCodeInlayRight, kCodeY - kCodeInlayHalfLength, kCodeY + kCodeInlayHalfLength);
  const float paletteHalf = kPlateHalfWidth - kPlateBesidePalette;  // under the outer pins too
  inlay("Palette Inlay", -paletteHalf, paletteHalf, kPaletteY - kPaletteInlayHalfLength,
        kPaletteY + kPaletteInlayHalfLength);
}

// [SECTION] templates

engine::TemplateRef PinTemplate(const Look& look) {
  engine::TemplateRef pin = engine::MakeTemplate("Pin");
  pin->Root().SetLocalScale(Vec3(kPinScale));
  auto& renderer = pin->Root().AddComponent<engine::MeshRenderer>();
  renderer.mesh = look.pin;
  renderer.sharedMaterial = look.neutralPin;  // a turn-row pin of an empty slot keeps it
  pin->Root().AddComponent<engine::SphereCollider>().radius = kPinColliderRadius;
  AddSymbol(pin->AddChild(pin->Root(), "Symbol"), look);
  return pin;
}

engine::TemplateRef PegTemplate(const Look& look) {
  engine::TemplateRef peg = engine::MakeTemplate("Peg");
  peg->Root().SetLocalScale(Vec3(kPegScale));
  auto& renderer = peg->Root().AddComponent<engine::MeshRenderer>();
  renderer.mesh = look.peg;
  renderer.sharedMaterial = Lit("Peg", kPegWhite, 0.6f);
  return peg;
}
// Pins run along the holders' local -x; the holders are turned half round, so slot 0 is the left column.
const Quat kHolderRotation = engine::AngleAxis(180.0f, {0, 0, 1});

engine::TemplateRef TurnTemplate() {
  engine::TemplateRef turn = engine::MakeTemplate("Turn Row");
  SceneObject& pins = turn->AddChild(turn->Root(), "Pins");
  pins.SetLocalPosition({kColumn0X, 0.0f, 0.0f});
  pins.SetLocalRotation(kHolderRotation);
  SceneObject& pegs = turn->AddChild(turn->Root(), "Pegs");
  pegs.SetLocalPosition({kPeg0X, 0.0f, kSurfaceZ});
  pegs.SetLocalRotation(kHolderRotation);
  return turn;
}

// [SECTION] rows, code row and cover

// A board row (0 or 1): five pin holes and five peg holes, in the turn rows' places.
SceneObject& BoardRow(engine::Runtime& runtime, const Look& look, SceneObject& board, int row) {
  SceneObject& boardRow = runtime.CreateObject("Board Row " + std::to_string(row), &board);
  boardRow.SetLocalPosition({0.0f, 0.0f, -GameFieldController::kRowSpacing * static_cast<float>(row)});
  boardRow.SetRotation(engine::QuatIdentity());
  boardRow.SetLocalScale(Vec3(1.0f / kBoardScale));
  SceneObject& pinHoles = runtime.CreateObject("Pin Holes", &boardRow);
  pinHoles.SetLocalPosition({kColumn0X, 0.0f, 0.0f});
  pinHoles.SetLocalRotation(kHolderRotation);
  SceneObject& pegHoles = runtime.CreateObject("Peg Holes", &boardRow);
  pegHoles.SetLocalPosition({kPeg0X, 0.0f, 0.0f});
  pegHoles.SetLocalRotation(kHolderRotation);
  for (int i = 0; i < GameFieldController::kSlotPositions; ++i) {
    const float at = static_cast<float>(i);
    Visual(runtime, "Pin Hole " + std::to_string(i), &pinHoles, look.pinHole, look.wood,
           {-kPinPositionOffset * at, 0.0f, kSurfaceZ - kHoleLift}, false);
    Visual(runtime, "Peg Hole " + std::to_string(i), &pegHoles, look.pegHole, look.wood,
           {-kCluePositionOffset * at, 0.0f, kSurfaceZ - kHoleLift}, false);
  }
  return boardRow;
}

engine::Animator& BuildCover(engine::Runtime& runtime, const Look& look) {
  SceneObject& cover = runtime.CreateObject("Code Cover");
  cover.SetPosition({kLidRightX, kCodeY, kSurfaceZ});
  SceneObject& lid = Visual(runtime, "Lid", &cover, LidMesh(kLidWidth), look.lacquer, Vec3(0.0f));
  const Vec3 open{kLidOpenScale, 1.0f, 1.0f};
  const Vec3 closed{1.0f, 1.0f, 1.0f};
  lid.SetLocalScale(open);

  engine::CoverShape housingShape;
  housingShape.width = kHousingWidth;
  housingShape.depth = kLidDepth + 0.06f;
  housingShape.height = kLidHeight + 0.03f;
  housingShape.wallHeight = 0.5f;
  Visual(runtime, "Cover Housing", nullptr, FaceCamera(engine::meshes::Cover(housingShape), 0.0f), look.lacquer,
         {kHousingX, kCodeY, kSurfaceZ});

  auto closing = engine::MakeClip("Cover Closing", kCoverSeconds, false);
  closing->AddScaleCurve("Lid", {{0.0f, open, engine::KeyEase::SmoothStep}, {kCoverSeconds, closed}});
  auto opening = engine::MakeClip("Cover Opening", kCoverSeconds, false);
  opening->AddScaleCurve("Lid", {{0.0f, closed, engine::KeyEase::SmoothStep}, {kCoverSeconds, open}});
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddState("Open", nullptr);  // holds the scene's pose: tucked in
  controller->AddState("Closing", closing);
  controller->AddState("Opening", opening);
  controller->AddTrigger(std::string(GameFieldController::kCloseTrigger));
  controller->AddTrigger(std::string(GameFieldController::kOpenTrigger));
  const std::string close(GameFieldController::kCloseTrigger);
  const std::string reveal(GameFieldController::kOpenTrigger);
  controller->AddTransition({.from = "Open", .to = "Closing", .trigger = close});
  controller->AddTransition({.from = "Closing", .to = "Opening", .trigger = reveal});
  controller->AddTransition({.from = "Opening", .to = "Closing", .trigger = close});
  auto& animator = cover.AddComponent<engine::Animator>();
  animator.controller = controller;
  return animator;
}

}  // namespace

GameFieldController& BuildBoard(engine::Runtime& runtime, const Look& look) {
  BuildPlate(runtime, look);

  // The board controller: rows stack along its local -z, which its turn points up the screen.
  SceneObject& board = runtime.CreateObject("Board");
  board.SetPosition({0.0f, kRow0Y, 0.0f});
  board.SetRotation(engine::AngleAxis(90.0f, {1, 0, 0}));
  board.SetLocalScale(Vec3(kBoardScale));
  auto& field = board.AddComponent<GameFieldController>();
  field.PinPrefab = PinTemplate(look);
  field.CluePrefab = PegTemplate(look);
  field.TurnPrefab = TurnTemplate();
  field.ClueMaterials = {Lit("Peg Empty", Color(0.5f, 0.5f, 0.5f), 0.5f), Lit("Peg Colour", kPegWhite, 0.6f),
                         Lit("Peg Slot", kPegDark, 0.85f)};
  field.PinPositionOffset = kPinPositionOffset;
  field.CluePositionOffset = kCluePositionOffset;
  field.PaletteColliderRadius = kPaletteColliderRadius;
  field.onBoardInPlay = [&runtime](const GameFieldController::InPlay& play) { FitBoardToPlay(runtime, play); };
  field._AudioPlaceLine = AddBoardSound(board, BoardSound::RowLanding, kRowSoundVolume);
  field._AudioPlacePin = AddBoardSound(board, BoardSound::PinClick, kPinSoundVolume);
  field.trialRowFirst = BoardRow(runtime, look, board, 0);
  field.trialRowDummy = BoardRow(runtime, look, board, 1);

  // The code row under its cover.
  SceneObject& code = runtime.CreateObject("Code Row");
  for (int slot = 0; slot < GameFieldController::kSlotPositions; ++slot) {
    SceneObject& pin = Visual(runtime, "Code Slot " + std::to_string(slot), &code, look.pin, look.neutralPin,
                              {ColumnX(slot), kCodeY, 0.0f});
    pin.SetLocalScale(Vec3(kCodePinScale));
    AddSymbol(runtime.CreateObject("Symbol", &pin), look);
  }
  field.TheCode = code;
  field.animator = BuildCover(runtime, look);
  return field;
}

}  // namespace board_scene
