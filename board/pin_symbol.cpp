/*
 * Draws a shape for each colour index and keeps the matching one on a pin's head. Outline is the
 * common source: SymbolMesh cuts its convex polygons into triangles and Coverage samples the same
 * polygons into pixels, so the 3D symbol and the UI image agree. Each frame OnFrame gets an index
 * from ColourOfPin and uses it for both shapes and inks, so those lists must follow the same index
 * order as Outline and the board's materials.
 */
#include "board/pin_symbol.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "board/color_storage_on_obj.h"
#include "board/game_field_controller.h"
#include "engine/core/scene_object.h"
#include "engine/platform/preference_store.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"

namespace {

using engine::Vec2;
using Polygon = PinSymbol::Polygon;

Polygon Regular(int corners, float radius, float turn = 0.0f) {
  Polygon polygon;
  for (int i = 0; i < corners; ++i) {
    const float angle = turn + 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(corners);
    polygon.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
  }
  return polygon;
}

// The corners run counter-clockwise while x0 < x1 and y0 < y1. Swapping just one pair reverses
// them, and Inside would then reject the interior.
Polygon Box(float x0, float y0, float x1, float y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Polygon Turned(Polygon polygon, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  // The whole right side is built before p is assigned, so the new y still uses the old x. A
  // rotation keeps the winding that Inside needs.
  for (Vec2& p : polygon) p = {c * p.x - s * p.y, s * p.x + c * p.y};
  return polygon;
}

bool Inside(const Polygon& polygon, Vec2 p) {
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    // The cross product is negative when p lies right of the edge, which is outside for
    // counter-clockwise corners. For the square's bottom edge, (0, 0) gives 1.28 * 0.64 = 0.82 and
    // passes; (0, -1) gives 1.28 * -0.36 = -0.46 and fails. Zero counts as inside, so pieces that
    // share an edge leave no gap.
    if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0) return false;
  }
  return true;
}

}  // namespace

bool PinSymbol::Shown() {
  // The store is tested first, so without one the symbols simply read as off.
  return engine::HasCurrentPrefs() && engine::Prefs().GetInt(kPreference, 0) == 1;
}

void PinSymbol::SetShown(bool shown) {
  engine::Prefs().SetInt(kPreference, shown ? 1 : 0);
}

// The polygons of one shape may overlap, as the bars of the plus do, so callers must treat them as
// a union.
std::vector<Polygon> PinSymbol::Outline(int index) {
  constexpr float kPi = std::numbers::pi_v<float>;
  switch (index) {
    case 0: return {Regular(24, 0.62f)};                                                    // dot
    case 1: return {{{0.0f, 0.92f}, {-0.86f, -0.58f}, {0.86f, -0.58f}}};                    // triangle
    case 2: return {Box(-0.64f, -0.64f, 0.64f, 0.64f)};                                     // square
    case 3: return {Box(-0.86f, -0.2f, 0.86f, 0.2f), Box(-0.2f, -0.86f, 0.2f, 0.86f)};      // plus
    case 4: return {{{0.0f, -0.95f}, {0.72f, 0.0f}, {0.0f, 0.95f}, {-0.72f, 0.0f}}};        // diamond
    case 5: {                                                                               // star
      // The core's corners start at 90 + 36 = 126 degrees, halfway between two tips, so every
      // arm's base lies exactly on a side of the core.
      std::vector<Polygon> star{Regular(5, 0.4f, kPi / 2 + kPi / 5)};
      for (int i = 0; i < 5; ++i) {
        const float outer = kPi / 2 + 2 * kPi * static_cast<float>(i) / 5;
        star.push_back({{0.4f * std::cos(outer - kPi / 5), 0.4f * std::sin(outer - kPi / 5)},
                        {0.98f * std::cos(outer), 0.98f * std::sin(outer)},
                        {0.4f * std::cos(outer + kPi / 5), 0.4f * std::sin(outer + kPi / 5)}});
      }
      return star;
    }
    case 6: {  // ring
      // A ring is not convex, so it is cut into four-cornered pieces of 15 degrees each, which
      // Inside and the triangle fan can handle.
      std::vector<Polygon> ring;
      constexpr int kSegments = 24;
      for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / kSegments, a1 = 2 * kPi * static_cast<float>(i + 1) / kSegments;
        const Vec2 d0(std::cos(a0), std::sin(a0)), d1(std::cos(a1), std::sin(a1));
        ring.push_back({d0 * 0.5f, d0 * 0.86f, d1 * 0.86f, d1 * 0.5f});
      }
      return ring;
    }
    default:  // cross
      return {Turned(Box(-0.9f, -0.19f, 0.9f, 0.19f), kPi / 4), Turned(Box(-0.9f, -0.19f, 0.9f, 0.19f), -kPi / 4)};
  }
}

engine::MeshRef PinSymbol::SymbolMesh(int index, float radius) {
  engine::MeshBuilder builder;
  for (const Polygon& polygon : Outline(index)) {
    std::vector<std::uint32_t> front, back;
    for (const Vec2& p : polygon) {
      // Front and back need their own vertices because their normals differ. The texture
      // coordinates map -1 … 1 to 0 … 1.
      front.push_back(builder.AddVertex({p.x * radius, p.y * radius, 0.0f}, {0, 0, -1}, p * 0.5f + Vec2(0.5f)));
      back.push_back(builder.AddVertex({p.x * radius, p.y * radius, 0.0f}, {0, 0, 1}, p * 0.5f + Vec2(0.5f)));
    }
    // Both windings: the shape reads from the front whichever way the camera's axes turn.
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
      // A fan from corner 0, valid only for convex polygons: four corners give (0, 1, 2) and (0,
      // 2, 3).
      builder.AddTriangle(front[0], front[i], front[i + 1]);
      builder.AddTriangle(back[0], back[i + 1], back[i]);
    }
  }
  return builder.Build("Pin Symbol " + std::to_string(index));
}

std::vector<std::uint8_t> PinSymbol::Coverage(int index, int size) {
  const std::vector<Polygon> outline = Outline(index);
  constexpr int kSamples = 4;  // per axis and pixel
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples sit at the centres of a 4 × 4 subgrid, with y flipped for the top row. With
          // size 2, the first sample of pixel (0, 0) is at (-0.875, 0.875).
          const Vec2 p(2.0f * (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / static_cast<float>(size) - 1.0f,
                       1.0f - 2.0f * (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / static_cast<float>(size));
          // A sample inside two overlapping polygons counts once, so hits stays at 16 or below and
          // the byte at 255.
          hits += std::any_of(outline.begin(), outline.end(), [&](const Polygon& poly) { return Inside(poly, p); });
        }
      coverage[static_cast<std::size_t>(y * size + x)] = static_cast<std::uint8_t>(255 * hits / (kSamples * kSamples));
    }
  return coverage;
}

int PinSymbol::ColourOfPin() const {
  const engine::SceneObject* pin = Owner().Parent();
  if (!pin) return -1;
  // A negative stored index does not end the search; the pin's material is tried next.
  if (const auto* stored = pin->GetComponent<ColorStorageOnObj>(); stored && stored->ColorIndex >= 0)
    return stored->ColorIndex;
  const auto* renderer = pin->GetComponent<engine::MeshRenderer>();
  const GameFieldController* board = GameFieldController::Instance();
  if (!renderer || !board) return -1;
  const std::vector<engine::MaterialRef>& materials = board->Materials();
  const auto found = std::find(materials.begin(), materials.end(), renderer->sharedMaterial);
  return found == materials.end() ? -1 : static_cast<int>(found - materials.begin());
}

void PinSymbol::OnFrame() {
  auto* renderer = Owner().GetComponent<engine::MeshRenderer>();
  if (!renderer) return;
  const int colour = ColourOfPin();
  const auto index = static_cast<std::size_t>(colour);
  // The sign test is needed because -1 turns into a huge index in the cast above.
  const bool show = Shown() && colour >= 0 && index < shapes.size() && index < inks.size();
  if (show) {
    if (renderer->mesh != shapes[index]) renderer->mesh = shapes[index];
    if (renderer->sharedMaterial != inks[index]) renderer->sharedMaterial = inks[index];
    // Upright, facing the camera, just in front of the head's front point.
    const engine::SceneObject& pin = *Owner().Parent();
    // Only the x scale is used, so the pin is taken to be scaled evenly: at scale 0.5 the offset
    // is 0.274 * 0.5 = 0.137.
    const engine::Vec3 at = pin.Position() - engine::Vec3(0.0f, 0.0f, (headRadius + lift) * pin.LossyScale().x);
    if (glm::length(Owner().Position() - at) > 1e-5f) Owner().SetPosition(at);
    // The absolute value is taken because q and -q are the same rotation.
    if (std::abs(glm::dot(Owner().Rotation(), engine::QuatIdentity())) < 0.99999f) Owner().SetRotation(engine::QuatIdentity());
  }
  if (renderer->Enabled() != show) renderer->SetEnabled(show);
}
