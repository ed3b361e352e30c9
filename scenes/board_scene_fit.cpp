// The board laid out for what is played: the column group closed up and centred, the top brought down to the last
// row, the plate and the palette's inlay narrowed, and the camera's frame (board_scene_parts.h says what moves).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "aids/play_aids.h"
#include "board/board_camera_fit.h"
#include "board/game_field_controller.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/world_rich_text_label.h"
#include "scenes/board_scene_parts.h"

namespace board_scene {
namespace {

using engine::SceneObject;

void SetX(SceneObject& object, float x) {
  const Vec3 at = object.Position();
  object.SetPosition({x, at.y, at.z});
}

void SetLocalX(SceneObject& object, float x) {
  const Vec3 at = object.LocalPosition();
  object.SetLocalPosition({x, at.y, at.z});
}

void SetMesh(SceneObject& object, engine::MeshRef mesh) {
  if (auto* renderer = object.GetComponent<engine::MeshRenderer>()) renderer->mesh = std::move(mesh);
}

// A row's holders (child 0 its pins or pin holes, child 1 its pegs or peg holes), in the row's world units.
void PlaceHolders(SceneObject& row, const BoardFit& fit) {
  if (row.ChildCount() < 2) return;
  SetLocalX(*row.GetChild(0), kColumn0X + fit.columnShift);
  SetLocalX(*row.GetChild(1), kPeg0X + fit.endShift);
}

// The plate of the new size: the bands of grain a smaller plate does without go.
void FitPlate(engine::Runtime& runtime, const BoardFit& fit) {
  SceneObject* plate = runtime.FindObject("Board Plate");
  if (!plate) return;
  std::vector<engine::MeshRef> parts =
      WoodPlate(2.0f * fit.plateHalfWidth, fit.plateTop - kPlateBottom, kPlateThickness, kPlateBevel);
  SetMesh(*plate, parts.back());
  const int bands = static_cast<int>(parts.size()) - 1;
  for (int band = 0; band < plate->ChildCount(); ++band) {
    SceneObject& child = *plate->GetChild(band);
    child.SetActive(band < bands);
    if (band < bands) SetMesh(child, parts[static_cast<std::size_t>(band)]);
  }
  const Vec3 at = plate->Position();
  plate->SetPosition({at.x, 0.5f * (fit.plateTop + kPlateBottom), at.z});
  if (SceneObject* palette = runtime.FindObject("Palette Inlay"))
    SetMesh(*palette, InlayMesh(2.0f * (fit.plateHalfWidth - kPlateBesidePalette), 2.0f * kPaletteInlayHalfLength));
}

// The code row, its cover (the lid as wide as the slots in play), the housing and the inlay under them.
void FitCodeRow(engine::Runtime& runtime, const BoardFit& fit, int slots) {
  const float codeY = kCodeY - fit.drop;
  if (SceneObject* code = runtime.FindObject("Code Row")) code->SetPosition({fit.columnShift, -fit.drop, 0.0f});
  if (SceneObject* cover = runtime.FindObject("Code Cover")) {
    cover->SetPosition({kLidRightX + fit.endShift, codeY, kSurfaceZ});
    if (cover->ChildCount() > 0)
      SetMesh(*cover->GetChild(0), LidMesh(kLidWidth - static_cast<float>(kMostSlots - slots) * kColumnPitch));
  }
  if (SceneObject* housing = runtime.FindObject("Cover Housing"))
    housing->SetPosition({kHousingX + fit.endShift, codeY, kSurfaceZ});
  if (SceneObject* inlay = runtime.FindObject("Code Inlay")) {
    const float left = kCodeInlayLeft + fit.columnShift, right = kCodeInlayRight + fit.endShift;
    SetMesh(*inlay, InlayMesh(right - left, 2.0f * kCodeInlayHalfLength));
    inlay->SetPosition({0.5f * (left + right), codeY, kSurfaceZ - kInlayLift});
  }
}

// The rows: the board rows' holes (rows 2 and up are copied from row 1 afterwards), the turn rows' template and
// the turn rows a continued game has drawn already, with their marks.
void FitRows(GameFieldController& field, const BoardFit& fit) {
  for (engine::SceneObject* row : {field.trialRowFirst.Get(), field.trialRowDummy.Get()})
    if (row) PlaceHolders(*row, fit);
  if (field.TurnPrefab) PlaceHolders(field.TurnPrefab->Root(), fit);
  SceneObject& board = field.Owner();
  for (int i = 0; i < board.ChildCount(); ++i) {
    SceneObject& row = *board.GetChild(i);
    if (!row.Name().starts_with("Turn ")) continue;
    PlaceHolders(row, fit);
    for (int c = 0; c < row.ChildCount(); ++c)
      if (row.GetChild(c)->Name() == aids::PlayAids::kMarkName) SetX(*row.GetChild(c), kMarkX + fit.markShift);
  }
}

// The guess row's sockets and slots, the finish key.
void FitControls(engine::Runtime& runtime, GameFieldController& field, const BoardFit& fit, int slots) {
  if (SceneObject* guess = field.guessRow.Get()) SetX(*guess, fit.columnShift);
  if (SceneObject* area = field.ControlArea.Get())
    for (int slot = 0; slot < slots && slot < area->ChildCount(); ++slot)
      SetLocalX(*area->GetChild(slot), (ColumnX(slot) + fit.columnShift - kPalette0X) / kControlAreaScale);
  for (const char* name : {"Finish Key", "Finish Key Bezel"})
    if (SceneObject* part = runtime.FindObject(name)) SetX(*part, kKeyPosition.x + fit.endShift);
}

}  // namespace

BoardFit FitFor(const GameFieldController::InPlay& play) {
  const int rows = std::clamp(play.rows, 1, kMostRows);
  const int slots = std::clamp(play.codeLength, 1, kMostSlots);
  const int colours = std::clamp(play.colours, 1, static_cast<int>(kValidColors.size()));
  const auto missing = static_cast<float>(kMostSlots - slots);
  BoardFit fit;
  fit.drop = static_cast<float>(kMostRows - rows) * kRowPitch;
  fit.plateTop = kPlateTop - fit.drop;
  // A slot fewer takes a column and a peg out of each row; half of that on each side keeps the rows centred.
  fit.columnShift = 0.5f * missing * (kColumnPitch + kPegPitch);
  fit.endShift = fit.columnShift - missing * kColumnPitch;
  fit.markShift = fit.columnShift - missing * (kColumnPitch + kPegPitch);

  // The group's outermost parts: the code inlay on the left; the hint button, the mark and the key on the right.
  const float group = std::max({-(kCodeInlayLeft + fit.columnShift), kHintCornerMax.x + fit.endShift,
                                kMarkX + kMarkRadius + fit.markShift, kKeyPosition.x + kBezelRadius + fit.endShift});
  const float palette = 0.5f * static_cast<float>(colours - 1) * kColumnPitch + kPaletteInlayBesidePins;
  fit.plateHalfWidth = std::min(kPlateHalfWidth, std::max(group + kPlateBesideColumns, palette + kPlateBesidePalette));
  fit.frameMin = {-fit.plateHalfWidth - kFrameSide, kPlateBottom - kFrameBelow};
  fit.frameMax = {fit.plateHalfWidth + kFrameSide, fit.plateTop + kFrameAbove};

  // The codes-left line keeps clear of the finish key, which comes nearer the first slot with fewer slots.
  const float lineEnd = kKeyPosition.x + fit.endShift - kBezelRadius - kCodesLeftKeyGap;
  fit.codesLeftX = std::min(kCodesLeftX + fit.columnShift, lineEnd - kCodesLeftRoom);
  fit.codesLeftWidth = std::min(kCodesLeftWidth, (lineEnd - fit.codesLeftX) / kCodesLeftUnitsPerPixel);
  return fit;
}

void FitBoardToPlay(engine::Runtime& runtime, const GameFieldController::InPlay& play) {
  const BoardFit fit = FitFor(play);
  const int slots = std::clamp(play.codeLength, 1, kMostSlots);
  FitPlate(runtime, fit);
  FitCodeRow(runtime, fit, slots);
  if (GameFieldController* field = runtime.FindObjectOfType<GameFieldController>()) {
    FitRows(*field, fit);
    FitControls(runtime, *field, fit, slots);
  }
  if (aids::PlayAids* aids = runtime.FindObjectOfType<aids::PlayAids>(true)) {
    // The hint button sits in the board's top corner beside the cover's housing: it follows it.
    aids->hintCornerMin = {kHintCornerMin.x + fit.endShift, kHintCornerMin.y - fit.drop};
    aids->hintCornerMax = {kHintCornerMax.x + fit.endShift, kHintCornerMax.y - fit.drop};
    aids->markX = kMarkX + fit.markShift;
    if (engine::ui::WorldRichTextLabel* line = aids->codesLeftLabel.Get()) {
      SetX(line->Owner(), fit.codesLeftX);
      line->size.x = fit.codesLeftWidth;
    }
  }
  if (BoardCameraFit* camera = runtime.FindObjectOfType<BoardCameraFit>()) camera->SetFrame(fit.frameMin, fit.frameMax);
}

}  // namespace board_scene
