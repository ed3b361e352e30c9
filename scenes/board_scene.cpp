#include "scenes/board_scene.h"

// [SECTION] values   [SECTION] meshes and materials   [SECTION] templates   [SECTION] the board
// [SECTION] the overlay   [SECTION] registration

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "achievements/achievement_manager.h"
#include "board/board_camera_fit.h"
#include "board/board_keys.h"
#include "board/board_sound.h"
#include "board/drag_item.h"
#include "board/game_field_controller.h"
#include "board/world_click_btn.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/object_template.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_theme.h"
#include "localization/text_getter.h"
#include "localization/text_manager.h"
#include "rules/code_generator.h"
#include "game/game_cycle.h"
#include "screens/ui_controller.h"

namespace {

using engine::Color;
using engine::Quat;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// [SECTION] values
//
// World units on the plane z = 0 (where the touches land): the camera shows 9 × 16 of them on a 9:16 screen,
// so one unit is 40 dp on a 360 × 640 dp phone. x runs right, y up; the board's face is kSurfaceZ behind.

// The eight valid colours: every pair at least 25 apart in CIEDE2000 (tests/scenes/board checks it).
const std::array<Color, 8> kValidColors = {
    Color::FromHex(0xD92929FF),  // red
    Color::FromHex(0xFF8A1FFF),  // orange
    Color::FromHex(0xFFE933FF),  // yellow
    Color::FromHex(0x4FB035FF),  // green
    Color::FromHex(0x18B4CCFF),  // cyan
    Color::FromHex(0x2A52CCFF),  // blue
    Color::FromHex(0xC74BD4FF),  // magenta
    Color::FromHex(0xF3F1EDFF),  // white
};

// Camera and light.
constexpr Vec3 kCameraPosition{0.0f, 0.0f, -28.0f};
constexpr float kCameraFieldOfView = 32.0f;  // 2 × 28 × tan 16° = 16.06 units tall at z = 0
constexpr Vec2 kVisibleArea{9.03f, 16.06f};  // what stays on screen at z = 0: wider on taller screens
constexpr float kCameraNear = 12.0f;
constexpr float kCameraFar = 48.0f;
const Color kBackground{0.085f, 0.09f, 0.115f};
constexpr Vec3 kLightDirection{0.42f, -0.55f, 1.0f};  // travels into the board, down and to the right
const Color kLightColor{1.0f, 0.96f, 0.90f};
constexpr float kLightIntensity = 1.2f;
constexpr float kShadowSoftness = 2.5f;
constexpr float kShadowStrength = 0.7f;
constexpr int kShadowMapSize = 1024;
const Color kAmbientSky{0.62f, 0.64f, 0.72f};
const Color kAmbientGround{0.40f, 0.33f, 0.27f};
constexpr float kAmbientIntensity = 0.85f;

// Depths: pin heads sit on z = 0, the board's face behind them.
constexpr float kSurfaceZ = 0.45f;
// Flat pieces lie just in front of the face, each layer apart by more than the depth buffer resolves there.
constexpr float kInlayLift = 0.005f;
constexpr float kHoleLift = 0.008f;

// Columns and rows. Slot i of every row, of the guess row and of the code row shares one column.
constexpr float kColumn0X = -3.45f;
constexpr float kColumnPitch = 1.12f;  // 45 dp: also the guess slots' and the palette's spacing
constexpr float kPeg0X = 1.98f;
constexpr float kPegPitch = 0.40f;
constexpr float kRow0Y = -4.60f;
constexpr float kRowPitch = 0.68f;                                           // 15 rows from -4.6 to 4.92
constexpr float kBoardScale = kRowPitch / GameFieldController::kRowSpacing;  // rows lie 0.01 local units apart
constexpr float kGuessY = -5.85f;
constexpr float kPaletteY = -7.15f;
constexpr float kPalette0X = -3.92f;                               // eight pins centred on the screen
constexpr float kControlAreaScale = kColumnPitch / (0.5f * 1.4f);  // the palette steps 0.7 local units
constexpr float kCodeY = 6.0f;

// Pins and pegs. The pin template is a row pin; the palette (and a placed pin) is 1.4 times as large.
constexpr float kPinScale = 1.0f;
constexpr float kPinColliderRadius = 0.371f;  // 0.52 in the palette: neighbours' bounds stay 0.08 apart
constexpr float kPinGlossiness = 0.82f;
constexpr float kCodePinScale = 1.15f;
constexpr float kPegScale = 1.4f;
constexpr float kSlotColliderSize = 0.65f;  // local to the control area: 1.04 units, 0.08 between slots
constexpr float kPinHoleRadius = 0.33f;
constexpr float kPegHoleRadius = 0.13f;  // under a peg (0.154): a dark peg stands on wood
constexpr float kSocketRadius = 0.47f;

// The board plate and its trays.
constexpr float kPlateHalfWidth = 4.35f;
constexpr float kPlateBottom = -7.95f;
constexpr float kPlateTop = 6.72f;  // below the banner strip (6.77 on a 9:16 screen)
constexpr float kFadeInSeconds = 0.2f;  // the board comes in from the background colour, no frame drawing it all
constexpr float kPlateThickness = 0.5f;
constexpr float kPlateBevel = 0.14f;
const Color kWood{0.64f, 0.42f, 0.24f};
const Color kTrayWood{0.47f, 0.29f, 0.16f};
constexpr float kWoodGlossiness = 0.32f;

// The code cover: a lid that runs out of its housing to the left over the code row and back.
constexpr float kLidRightX = 1.55f;
constexpr float kLidWidth = 5.45f;
constexpr float kLidDepth = 1.15f;
constexpr float kLidHeight = 0.95f;
constexpr float kLidOpenScale = 0.04f;  // tucked into the housing
constexpr float kCoverSeconds = 0.7f;
constexpr float kHousingX = 1.86f;
constexpr float kHousingWidth = 0.72f;
const Color kLacquer{0.20f, 0.23f, 0.32f};

// The finish-turn key, right of the guess row.
constexpr Vec3 kKeyPosition{2.78f, kGuessY, kSurfaceZ};
constexpr float kKeyRadius = 0.6f;
constexpr float kKeyHeight = 0.34f;
constexpr float kBezelRadius = 0.76f;
const Color kKeyColor{0.16f, 0.54f, 0.30f};
const Color kKeyGlow{0.30f, 0.95f, 0.50f};

// Clue pegs, by clue state: [1] a right colour in a wrong slot (white), [2] the right slot (dark).
const Color kPegWhite{0.95f, 0.95f, 0.92f};
const Color kPegDark{0.07f, 0.07f, 0.09f};

// Turn-row spacing (GameFieldController's offsets, in the holders' units: one unit = one world unit).
constexpr float kPinPositionOffset = kColumnPitch;
constexpr float kCluePositionOffset = kPegPitch;

// Sounds.
constexpr float kRowSoundVolume = 0.8f;
constexpr float kPinSoundVolume = 0.7f;

// The overlay, in reference pixels of 1080 × 1920 (the bottom 372 cover the control area, not row 0).
constexpr float kPanelInset = 32.0f;
constexpr float kPanelBottom = 24.0f;
constexpr float kPanelTop = 372.0f;
constexpr float kMessageBottom = 204.0f;
constexpr float kButtonBottom = 32.0f;
constexpr float kButtonTop = 182.0f;
constexpr float kButtonGap = 12.0f;
constexpr float kMessageFontSize = 54.0f;
constexpr float kButtonFontSize = 52.0f;
const Color kPanelColor{0.98f, 0.97f, 0.95f, 0.97f};
const Color kSecondaryButton{0.90f, 0.91f, 0.94f};
constexpr Vec2 kColorButtonSize{120.0f, 120.0f};

// [SECTION] meshes and materials

// Turns an object's forward axis (+z) along direction.
Quat LookAlong(Vec3 direction) {
  const Vec3 d = glm::normalize(direction);
  const float yaw = glm::degrees(std::atan2(d.x, d.z));
  const float pitch = glm::degrees(std::asin(std::clamp(-d.y, -1.0f, 1.0f)));
  return engine::EulerDegrees({pitch, yaw, 0.0f});
}

// A copy of a y-up mesh turned to face the camera: +y becomes -z (towards the viewer), shifted along z.
engine::MeshRef FaceCamera(const engine::MeshRef& mesh, float zShift, float xShift = 0.0f) {
  std::vector<engine::Vertex> vertices = mesh->Vertices();
  for (engine::Vertex& v : vertices) {
    v.position = {v.position.x + xShift, v.position.z, -v.position.y + zShift};
    v.normal = {v.normal.x, v.normal.z, -v.normal.y};
  }
  auto turned = std::make_shared<engine::Mesh>(mesh->Name());
  turned->SetData(std::move(vertices), mesh->Indices());
  return turned;
}

// A hole in the wood: a flat disc whose vertex tint darkens towards its middle and whose normals lean
// inwards, so it reads as a recess under the board's own material.
engine::MeshRef Dish(float radius) {
  constexpr int kSegments = 20;
  constexpr int kRings = 2;
  engine::MeshBuilder builder;
  builder.SetTint({0.34f, 0.34f, 0.34f, 1.0f});
  const std::uint32_t center = builder.AddVertex({0, 0, 0}, {0, 1, 0}, {0.5f, 0.5f});
  std::vector<std::uint32_t> previous;
  for (int ring = 1; ring <= kRings; ++ring) {
    const float t = static_cast<float>(ring) / kRings;
    const float shade = 0.34f + 0.46f * t * t;
    builder.SetTint({shade, shade, shade, 1.0f});
    std::vector<std::uint32_t> current;
    for (int j = 0; j < kSegments; ++j) {
      const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / kSegments;
      const Vec2 direction(std::cos(angle), -std::sin(angle));
      const Vec3 normal = glm::normalize(Vec3(-direction.x * 0.8f * t, 1.0f, -direction.y * 0.8f * t));
      current.push_back(builder.AddVertex({direction.x * radius * t, 0.0f, direction.y * radius * t}, normal,
                                          direction * (0.5f * t) + Vec2(0.5f)));
    }
    for (int j = 0; j < kSegments; ++j) {
      const auto a = static_cast<std::size_t>(j);
      const auto b = static_cast<std::size_t>((j + 1) % kSegments);
      if (ring == 1) {
        builder.AddTriangle(center, current[a], current[b]);
      } else {
        builder.AddQuad(previous[a], current[a], current[b], previous[b]);
      }
    }
    previous = std::move(current);
  }
  return FaceCamera(builder.Build("Dish"), 0.0f);
}

// How the wood's grain tints a point of the plate's face: warped lines along the board's length.
float Grain(float x, float y) {
  const float warp = 0.55f * std::sin(y * 0.37f + x * 0.9f) + 0.25f * std::sin(y * 1.3f + 1.7f);
  return 0.94f + 0.05f * std::sin((x + warp) * 5.2f) + 0.02f * std::sin((x + 0.6f * warp) * 11.0f);
}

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

engine::MaterialRef Lit(const char* name, Color color, float glossiness) {
  engine::MaterialRef material = engine::Material::Create(engine::Material::kStandard);
  material->name = name;
  material->SetColor("_Color", color);
  material->SetFloat("_Glossiness", glossiness);
  return material;
}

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
};

SceneObject& Visual(engine::Runtime& runtime, const std::string& name, SceneObject* parent, engine::MeshRef mesh,
                    engine::MaterialRef material, Vec3 position, bool castShadows = true) {
  SceneObject& object = runtime.CreateObject(name, parent);
  object.SetLocalPosition(position);
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.mesh = std::move(mesh);
  renderer.sharedMaterial = std::move(material);
  renderer.castShadows = castShadows;
  return object;
}

// [SECTION] templates

engine::TemplateRef PinTemplate(const Look& look) {
  engine::TemplateRef pin = engine::MakeTemplate("Pin");
  pin->Root().SetLocalScale(Vec3(kPinScale));
  auto& renderer = pin->Root().AddComponent<engine::MeshRenderer>();
  renderer.mesh = look.pin;
  renderer.sharedMaterial = look.neutralPin;  // a turn-row pin of an empty slot keeps it
  pin->Root().AddComponent<engine::SphereCollider>().radius = kPinColliderRadius;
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

engine::TemplateRef ColorButtonTemplate() {
  engine::TemplateRef button = engine::MakeTemplate("Colour Button");
  button->Root().AddComponent<engine::ui::RectLayout>();
  button->Root().AddComponent<engine::ui::Image>().cornerRadius = 24.0f;
  button->Root().AddComponent<engine::ui::Button>();
  return button;
}

// [SECTION] the board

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

float ColumnX(int slot) {
  return kColumn0X + kColumnPitch * static_cast<float>(slot);
}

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
    engine::BoardShape shape;
    shape.width = x1 - x0;
    shape.length = y1 - y0;
    shape.thickness = 0.02f;
    shape.bevel = 0.06f;
    Visual(runtime, name, nullptr, FaceCamera(engine::meshes::Board(shape), 0.0f), look.tray,
           {0.5f * (x0 + x1), 0.5f * (y0 + y1), kSurfaceZ - kInlayLift}, false);
  };
  inlay("Code Inlay", -4.05f, kHousingX + 0.55f, kCodeY - 0.62f, kCodeY + 0.62f);
  inlay("Palette Inlay", -4.12f, 4.12f, kPaletteY - 0.58f, kPaletteY + 0.58f);
}

engine::Animator& BuildCover(engine::Runtime& runtime, const Look& look) {
  SceneObject& cover = runtime.CreateObject("Code Cover");
  cover.SetPosition({kLidRightX, kCodeY, kSurfaceZ});
  engine::CoverShape lidShape;
  lidShape.width = kLidWidth;
  lidShape.depth = kLidDepth;
  lidShape.height = kLidHeight;
  lidShape.wallHeight = 0.35f;
  // The lid's right end is its origin, so scaling x runs it out of the housing and back in.
  SceneObject& lid =
      Visual(runtime, "Lid", &cover, FaceCamera(engine::meshes::Cover(lidShape), 0.0f, -0.5f * kLidWidth), look.lacquer,
             Vec3(0.0f));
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

// [SECTION] the overlay

SceneObject& Panel(engine::Runtime& runtime, const std::string& name, SceneObject& parent, Vec2 anchorMin,
                   Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax) {
  SceneObject& object = runtime.CreateObject(name, &parent);
  auto& layout = object.AddComponent<engine::ui::RectLayout>();
  layout.SetAnchors(anchorMin, anchorMax);
  layout.SetOffsets(offsetMin, offsetMax);
  return object;
}

engine::ui::RichTextLabel& Label(engine::Runtime& runtime, SceneObject& parent, Vec2 inset, float size, Color color) {
  SceneObject& object = Panel(runtime, "Label", parent, {0, 0}, {1, 1}, {inset.x, inset.y}, {-inset.x, -inset.y});
  auto& label = object.AddComponent<engine::ui::RichTextLabel>();
  label.fontSize = size;
  label.color = color;
  label.horizontalAlignment = engine::ui::HorizontalAlignment::Center;
  label.verticalAlignment = engine::ui::VerticalAlignment::Middle;
  label.enableAutoSizing = true;
  label.fontSizeMin = 28.0f;
  return label;
}

engine::ui::Button& EndButton(engine::Runtime& runtime, SceneObject& area, const char* name, const char* key,
                              Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax, Color fill, Color text) {
  SceneObject& object = Panel(runtime, name, area, anchorMin, anchorMax, offsetMin, offsetMax);
  auto& image = object.AddComponent<engine::ui::Image>();
  image.color = fill;
  image.cornerRadius = engine::ui::theme::kCornerRadius + 10.0f;
  image.shadow.enabled = true;
  auto& button = object.AddComponent<engine::ui::Button>();
  engine::ui::RichTextLabel& label = Label(runtime, object, {24.0f, 12.0f}, kButtonFontSize, text);
  label.Owner().AddComponent<Tarvo::Localization::TextGetter>().textFileKey = key;
  return button;
}

UIController& BuildOverlay(engine::Runtime& runtime) {
  SceneObject& overlay = runtime.CreateObject("Overlay");
  overlay.AddComponent<engine::ui::Canvas>();
  auto& ui = overlay.AddComponent<UIController>();
  ui.buttonSize = kColorButtonSize;
  ui.btnColorPrefab = ColorButtonTemplate();

  // The message card covers the control area once the game is over; its label is child 0.
  SceneObject& message =
      Panel(runtime, "Message Area", overlay, {0, 0}, {1, 0}, {kPanelInset, kPanelBottom}, {-kPanelInset, kPanelTop});
  auto& card = message.AddComponent<engine::ui::Image>();
  card.color = kPanelColor;
  card.cornerRadius = 44.0f;
  card.shadow.enabled = true;
  card.shadow.blur = 40.0f;
  card.shadow.color = engine::ui::theme::kCardShadow;
  SceneObject& text =
      Panel(runtime, "Message", message, {0, 0}, {1, 1}, {40.0f, kMessageBottom - kPanelBottom}, {-40.0f, -14.0f});
  auto& label = text.AddComponent<engine::ui::RichTextLabel>();
  label.fontSize = kMessageFontSize;
  label.color = engine::ui::theme::kTextDark;
  label.horizontalAlignment = engine::ui::HorizontalAlignment::Center;
  label.verticalAlignment = engine::ui::VerticalAlignment::Middle;
  label.enableAutoSizing = true;
  label.fontSizeMin = 30.0f;
  ui.MessageArea = message;

  SceneObject& buttons =
      Panel(runtime, "Button Area", overlay, {0, 0}, {1, 0}, {kPanelInset, kPanelBottom}, {-kPanelInset, kPanelTop});
  const engine::Ref<UIController> handlers(ui);
  EndButton(runtime, buttons, "Play Again", "txtPlayAgain", {0.0f, 0.0f}, {0.5f, 0.0f},
            {kPanelInset, kButtonBottom - kPanelBottom}, {-kButtonGap, kButtonTop - kPanelBottom},
            engine::ui::theme::kPrimary, engine::ui::theme::kTextLight)
      .onClick.Subscribe([handlers] {
        if (UIController* live = handlers.Get()) live->LoadSceneAgain();
      });
  EndButton(runtime, buttons, "Main Menu", "txtBackToMenu", {0.5f, 0.0f}, {1.0f, 0.0f},
            {kButtonGap, kButtonBottom - kPanelBottom}, {-kPanelInset, kButtonTop - kPanelBottom}, kSecondaryButton,
            engine::ui::theme::kTextDark)
      .onClick.Subscribe([handlers] {
        if (UIController* live = handlers.Get()) live->BackToMain();
      });
  ui.ButtonArea = buttons;
  return ui;
}

}  // namespace

// [SECTION] the scene

void BuildBoardScene(engine::Runtime& runtime) {
  const Look look;

  engine::RenderSettings& settings = runtime.GetSystem<engine::RenderSettings>();
  settings.ambientSkyColor = kAmbientSky;
  settings.ambientGroundColor = kAmbientGround;
  settings.ambientIntensity = kAmbientIntensity;
  settings.shadowMapSize = kShadowMapSize;
  settings.fadeInSeconds = kFadeInSeconds;

  SceneObject& cameraObject = runtime.CreateObject("Main Camera");
  cameraObject.SetPosition(kCameraPosition);  // no rotation: it looks along +z
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.fieldOfView = kCameraFieldOfView;
  camera.nearClip = kCameraNear;
  camera.farClip = kCameraFar;
  camera.backgroundColor = kBackground;
  cameraObject.AddComponent<BoardCameraFit>().visibleArea = kVisibleArea;

  SceneObject& lightObject = runtime.CreateObject("Key Light");
  lightObject.SetRotation(LookAlong(kLightDirection));
  auto& light = lightObject.AddComponent<engine::Light>();
  light.color = kLightColor;
  light.intensity = kLightIntensity;
  light.shadows = true;
  light.shadowSoftness = kShadowSoftness;
  light.shadowStrength = kShadowStrength;

  // The rules: the code, the turn cycle, the stores the end of a game writes to.
  SceneObject& game = runtime.CreateObject("Game");
  auto& generator = game.AddComponent<CodeGenerator>();
  generator.ValidColors.assign(kValidColors.begin(), kValidColors.end());
  auto& cycle = game.AddComponent<GameCycle>();
  runtime.CreateObject("Text Manager").AddComponent<Tarvo::Localization::TextManager>();
  runtime.CreateObject("Achievement Store").AddComponent<Tarvo::Utility::AchievementManager>();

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
  }
  field.TheCode = code;
  field.animator = BuildCover(runtime, look);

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
  cycle.uicontrol = BuildOverlay(runtime);
}

// [SECTION] registration

void RegisterBoardScene(engine::Runtime& runtime) {
  runtime.RegisterScene(kBoardSceneIndex, "Board", BuildBoardScene);
}

void OpenBoardSceneForTest(engine::Runtime& runtime, double step) {
  RegisterBoardScene(runtime);
  runtime.LoadScene(kBoardSceneIndex);
  runtime.Step(step);
}
