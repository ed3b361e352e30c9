// The control area: the guess row's sockets, the guess slots the palette's pins are dropped on (the palette
// itself is the board controller's, made in the control area at the first frame), and the finish-turn key.
#include <cmath>
#include <string>

#include "board/board_keys.h"
#include "board/drag_item.h"
#include "board/game_field_controller.h"
#include "board/world_click_btn.h"
#include "engine/physics/box_collider.h"
#include "game/game_cycle.h"
#include "scenes/board_scene_parts.h"

namespace board_scene {
namespace {

using engine::SceneObject;

WorldClickBtn& BuildFinishKey(engine::Runtime& runtime, const Look& look) {
  Visual(runtime, "Finish Key Bezel", nullptr, FaceCamera(engine::meshes::Cylinder(kBezelRadius, 0.12f, 48), -0.06f),
         look.lacquer, kKeyPosition);
  engine::MaterialRef keyMaterial = Lit("Finish Key", kKeyColor, 0.72f);
  keyMaterial->SetColor("_EmissionColor", Color::Black());
  SceneObject& key = Visual(runtime, "Finish Key", nullptr,
                            FaceCamera(engine::meshes::Cylinder(kKeyRadius, kKeyHeight, 48), -0.5f * kKeyHeight),
                            keyMaterial, kKeyPosition);
  auto& collider = key.AddComponent<engine::BoxCollider>();
  collider.center = {0.0f, 0.0f, -0.5f * kKeyHeight};
  collider.size = {2.0f * kKeyRadius, 2.0f * kKeyRadius, kKeyHeight + 0.2f};
  auto& button = key.AddComponent<WorldClickBtn>();
  button.glowBase = kKeyGlow;

  // A check mark on the key's face: two white strokes that move with it.
  auto stroke = [&](const char* name, Vec2 from, Vec2 to) {
    const Vec2 along = to - from;
    const Vec2 middle = 0.5f * (from + to);
    SceneObject& part = Visual(runtime, name, &key, engine::meshes::Box({glm::length(along) + 0.1f, 0.1f, 0.04f}),
                               look.white, {middle.x, middle.y, -kKeyHeight - 0.02f}, false);
    part.SetLocalRotation(engine::AngleAxis(glm::degrees(std::atan2(along.y, along.x)), {0, 0, 1}));
  };
  stroke("Check Short", {-0.24f, 0.02f}, {-0.07f, -0.16f});
  stroke("Check Long", {-0.07f, -0.16f}, {0.26f, 0.20f});
  return button;
}

}  // namespace

void BuildControlArea(engine::Runtime& runtime, const Look& look, GameFieldController& field, GameCycle& cycle,
                      SceneObject& game) {
  // The guess row: the sockets the player sees, under the control area's slots.
  SceneObject& guess = runtime.CreateObject("Guess Row");
  for (int slot = 0; slot < GameFieldController::kSlotPositions; ++slot)
    Visual(runtime, "Guess Socket " + std::to_string(slot), &guess, look.socket, look.wood,
           {ColumnX(slot), kGuessY, kSurfaceZ - kHoleLift}, false);
  field.guessRow = guess;

  // The control area: its origin is the first palette pin; the guess slots are its first five children, on
  // layer 9, their seat (0.2 local units in) at the palette's depth.
  SceneObject& area = runtime.CreateObject("Control Area");
  area.SetPosition({kPalette0X, kPaletteY, 0.0f});
  area.SetLocalScale(Vec3(kControlAreaScale));
  for (int slot = 0; slot < GameFieldController::kSlotPositions; ++slot) {
    SceneObject& guessSlot = runtime.CreateObject("Guess Slot " + std::to_string(slot), &area);
    guessSlot.SetLayer(9);
    guessSlot.SetLocalPosition({(ColumnX(slot) - kPalette0X) / kControlAreaScale,
                                (kGuessY - kPaletteY) / kControlAreaScale, -DragItem::kSeat.z});
    guessSlot.AddComponent<engine::BoxCollider>().size = Vec3(kSlotColliderSize);
  }
  field.ControlArea = area;
  cycle.ControlArea = area;

  WorldClickBtn& finish = BuildFinishKey(runtime, look);
  game.AddComponent<BoardKeys>().finishButton = finish;
}

}  // namespace board_scene
