/*
 * Builds a whole scene in one call: ambient light, camera, key light, a plate with holes, then the
 * pieces standing in them. The row, slot, peg and palette helpers place both the holes and the
 * pieces, so changing one moves the two together. Every piece is a child of the plate, which sits
 * unrotated at the origin with scale 1, so local positions are also world positions. Colours and
 * clue counts come from one seeded generator, so the order of its calls decides how the board
 * looks.
 */
#include "engine/render/demo_board.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_settings.h"

namespace engine {

namespace {

constexpr float kRowSpacing = 0.8f;
constexpr float kSlotSpacing = 0.75f;
constexpr float kPinScale = 0.85f;
constexpr float kBoardLength = 16.0f;

// The index is both the palette position and what next(8) picks; the 8 is written out again in
// those places.
constexpr std::array<unsigned, 8> kPinColors = {0xE8322CFF, 0x2FB344FF, 0x2D6FE0FF, 0xF5C518FF,
                                                0xF07F1BFF, 0x8E44C9FF, 0x23C4C9FF, 0xF2F2F2FF};

// Row 0 is nearest the camera. Row 14, the last allowed, lands at -5.2 + 11.2 = 6.0, short of the
// code row at 7.2.
float RowZ(int row) {
  return -5.2f + kRowSpacing * static_cast<float>(row);
}
float SlotX(int slot) {
  return -2.35f + kSlotSpacing * static_cast<float>(slot);
}
// Pegs 0 to 2 form the near line at x = 1.35, 1.75 and 2.15; pegs 3 and 4 stand behind them in the
// gaps, at 1.55 and 1.95.
Vec2 PegSpot(int peg, float rowZ) {
  const bool front = peg < 3;
  const float x = front ? 1.35f + 0.4f * static_cast<float>(peg) : 1.55f + 0.4f * static_cast<float>(peg - 3);
  return {x, rowZ + (front ? -0.17f : 0.17f)};
}
Vec2 PaletteSpot(int index) {
  return {-2.45f + 0.7f * static_cast<float>(index), -6.9f};
}

MaterialRef Plastic(Color color, float glossiness) {
  MaterialRef material = Material::Create(Material::kStandard);
  material->SetColor("_Color", color);
  material->SetFloat("_Glossiness", glossiness);
  return material;
}

SceneObject& Place(Runtime& runtime, const char* name, SceneObject* parent, MeshRef mesh, MaterialRef material,
                   Vec3 position, float scale, bool shadows) {
  SceneObject& object = runtime.CreateObject(name, parent);
  object.SetLocalPosition(position);
  object.SetLocalScale(Vec3(scale));
  auto& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh = std::move(mesh);
  renderer.sharedMaterial = std::move(material);
  renderer.castShadows = shadows;
  return object;
}

// Points the object's forward axis (+z) along direction.
Quat LookAlong(Vec3 direction) {
  const Vec3 d = glm::normalize(direction);
  const float yaw = glm::degrees(std::atan2(d.x, d.z));
  // Rounding can leave d.y just past 1 in size, where asin gives NaN, hence the clamp. Looking
  // down is a positive pitch: {0.45, -1, 0.55} gives a yaw of about 39 and a pitch of about 55
  // degrees. A zero direction has no answer.
  const float pitch = glm::degrees(std::asin(std::clamp(-d.y, -1.0f, 1.0f)));
  return EulerDegrees({pitch, yaw, 0.0f});
}

}  // namespace

void BuildDemoBoard(Runtime& runtime, const DemoBoardOptions& options) {
  // Rows are limited first because played is limited by them. Five slots is also as many pegs as
  // PegSpot lays out.
  const int rows = std::clamp(options.rows, 1, 15);
  const int slots = std::clamp(options.slots, 1, 5);
  const int played = std::clamp(options.playedRows, 0, rows);

  RenderSettings& settings = runtime.GetSystem<RenderSettings>();
  settings.ambientSkyColor = Color(0.58f, 0.62f, 0.72f);
  settings.ambientGroundColor = Color(0.30f, 0.27f, 0.25f);
  settings.ambientIntensity = 0.9f;

  SceneObject& cameraObject = runtime.CreateObject("Main Camera");
  // Pitched down 58 degrees from this height, the middle of the view meets y = 0 at about z =
  // -11.4 + 16.6 / tan(58°) = -1.
  cameraObject.SetPosition({0.0f, 16.6f, -11.4f});
  cameraObject.SetRotation(EulerDegrees({58.0f, 0.0f, 0.0f}));
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.fieldOfView = 50.0f;
  camera.nearClip = 1.0f;
  camera.farClip = 60.0f;
  camera.backgroundColor = Color(0.13f, 0.15f, 0.20f);

  SceneObject& lightObject = runtime.CreateObject("Key Light");
  lightObject.SetRotation(LookAlong({0.45f, -1.0f, 0.55f}));
  auto& light = lightObject.AddComponent<Light>();
  light.color = Color(1.0f, 0.96f, 0.90f);
  light.intensity = 1.25f;
  light.shadows = options.shadows;

  BoardShape boardShape;
  boardShape.length = kBoardLength;
  // Every row gets its holes, played or not, so the unplayed rows show as empty.
  for (int row = 0; row < rows; ++row) {
    for (int slot = 0; slot < slots; ++slot) boardShape.holes.push_back({{SlotX(slot), RowZ(row)}, 0.2f});
    for (int peg = 0; peg < slots; ++peg) boardShape.holes.push_back({PegSpot(peg, RowZ(row)), 0.09f});
  }
  for (int slot = 0; slot < slots; ++slot) boardShape.holes.push_back({{SlotX(slot), 7.2f}, 0.2f});
  for (int color = 0; color < 8; ++color) boardShape.holes.push_back({PaletteSpot(color), 0.2f});
  // The plate lies under everything: it receives shadows but has nothing to cast them on.
  SceneObject& board = Place(runtime, "Board", nullptr, meshes::Board(boardShape),
                             Plastic(Color(0.16f, 0.36f, 0.42f), 0.35f), Vec3(0.0f), 1.0f, false);

  // One mesh for all pins and one material per colour let the draw list merge them: at most one
  // draw per colour in the view, and one for all pins in the shadow pass.
  const MeshRef pin = meshes::Pin();
  const MeshRef peg = meshes::Peg();
  std::vector<MaterialRef> pinMaterials;
  for (unsigned hex : kPinColors) pinMaterials.push_back(Plastic(Color::FromHex(hex), 0.72f));
  const MaterialRef blackPeg = Plastic(Color(0.06f, 0.06f, 0.07f), 0.6f);
  const MaterialRef whitePeg = Plastic(Color(0.95f, 0.95f, 0.93f), 0.6f);

  // A fixed pseudo-random game, so that every run (and every benchmark) draws the same board.
  unsigned seed = 12345u;
  // Unsigned arithmetic wraps, as the generator needs. The upper bits are used because the low
  // bits of such a generator repeat after short cycles.
  auto next = [&seed](unsigned range) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 16) % range;
  };
  for (int row = 0; row < played; ++row) {
    for (int slot = 0; slot < slots; ++slot)
      Place(runtime, "Pin", &board, pin, pinMaterials[next(8)], {SlotX(slot), 0.0f, RowZ(row)}, kPinScale, true);
    // The min keeps the unsigned subtraction from wrapping: with 1 slot and a draw of 2 it gives 1
    // - 1 = 0 pegs.
    const unsigned pegs =
        static_cast<unsigned>(slots) - std::min(next(3), static_cast<unsigned>(slots));  // a board rich in clues
    for (unsigned i = 0; i < pegs; ++i) {
      const Vec2 spot = PegSpot(static_cast<int>(i), RowZ(row));
      Place(runtime, "Peg", &board, peg, next(2) == 0 ? blackPeg : whitePeg, {spot.x, 0.0f, spot.y}, 1.0f, true);
    }
  }
  for (int color = 0; color < 8; ++color) {
    const Vec2 spot = PaletteSpot(color);
    Place(runtime, "Palette Pin", &board, pin, pinMaterials[static_cast<std::size_t>(color)], {spot.x, 0.0f, spot.y},
          kPinScale, true);
  }
  // These draws follow those of the played rows, so changing playedRows or slots can change the
  // code's colours too.
  for (int slot = 0; slot < slots; ++slot)
    Place(runtime, "Code Pin", &board, pin, pinMaterials[next(8)], {SlotX(slot), 0.0f, 7.2f}, kPinScale, true);

  CoverShape coverShape;
  coverShape.width = 4.2f;
  coverShape.height = 0.95f;  // taller than the code pins it hides
  // x = -0.85 is the middle of five slots, SlotX(2), and stays there when fewer are asked for.
  Place(runtime, "Code Cover", &board, meshes::Cover(coverShape), Plastic(Color(0.10f, 0.20f, 0.25f), 0.8f),
        {-0.85f, 0.0f, 7.2f}, 1.0f, true);

  MaterialRef buttonMaterial = Plastic(Color(0.16f, 0.55f, 0.30f), 0.7f);
  buttonMaterial->SetColor("_EmissionColor", Color(0.05f, 0.25f, 0.10f));
  Place(runtime, "Finish Button", &board, meshes::Cylinder(0.45f, 0.3f, 32), buttonMaterial, {2.2f, 0.15f, 7.2f}, 1.0f,
        true);
}

}  // namespace engine
