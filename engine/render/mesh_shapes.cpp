/*
 * Turns a few sizes into finished meshes, each through a MeshBuilder of its own. Round shapes
 * describe half an outline and revolve it, the cover sweeps its cross-section along x, and the
 * board, box and quad are put together from flat pieces. The order of points matters throughout,
 * since it decides which side of a triangle is the front. Pin, peg and cover stand on y = 0, the
 * board has its top face there and hangs below it, and the other shapes are centred on the origin.
 */
#include "engine/render/mesh_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/assert.h"
#include "engine/render/mesh_builder.h"

namespace engine::meshes {

namespace {

// Lathe profiles are counter-clockwise in the (radius, y) plane: bottom pole, outside, top pole.
std::vector<ProfilePoint> PinProfile(const PinShape& s) {
  std::vector<ProfilePoint> profile;
  const float bottom = s.bodyRadius;  // centre of the rounded bottom
  // Centring the arc one radius up puts the bottom pole at y = 0; it ends at the widest point,
  // where the body begins.
  AppendArc(profile, {0.0f, bottom}, s.bodyRadius, -90.0f, 0.0f, s.bottomSteps);
  const float headCenter = s.height - s.headRadius;
  // The neck sits where the head sphere is as wide as the neck.
  const float neckY = headCenter - std::sqrt(std::max(s.headRadius * s.headRadius - s.neckRadius * s.neckRadius, 0.0f));
  // The body narrows from its widest point to the neck along a gentle curve.
  const int bodySteps = s.bodySteps;
  const float bodyHeight = neckY - bottom;
  // Starts at 1 because the bottom arc already ended on the point for t = 0.
  for (int i = 1; i <= bodySteps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(bodySteps);
    // Smoothstep: its slope is zero at both ends, so the body leaves the bottom arc vertically and
    // reaches the neck vertically too.
    const float ease = t * t * (3.0f - 2.0f * t);
    const float radius = s.bodyRadius + (s.neckRadius - s.bodyRadius) * ease;
    // The derivative of ease is 6t(1 - t); dividing by the body's height turns it into a change
    // per unit of y. A narrowing body has a negative slope, which tilts the normal below upwards.
    const float slope = (s.neckRadius - s.bodyRadius) * 6.0f * t * (1.0f - t) / bodyHeight;  // d radius / d y
    profile.push_back({{radius, bottom + bodyHeight * t}, glm::normalize(Vec2(1.0f, -slope))});
  }
  // The head starts at the angle where its sphere meets the neck: with head radius 5 and neck
  // radius 3 the neck lies 4 below the centre, so asin(-0.8) gives about -53 degrees. The clamp
  // keeps rounding from pushing asin out of its range.
  const float neckAngle = glm::degrees(std::asin(std::clamp((neckY - headCenter) / s.headRadius, -1.0f, 1.0f)));
  std::vector<ProfilePoint> head;
  AppendArc(head, {0.0f, headCenter}, s.headRadius, neckAngle, 90.0f, s.headSteps);
  profile.insert(profile.end(), head.begin(), head.end());  // the neck keeps a crease: two normals
  return profile;
}

// Lays a flat disc of shaded rings over the board, which has no opening cut into it; the dark
// middle and the tilted normals alone make it look hollow. The hole's centre is a point in the
// board's plane, so its y is used as z.
void AddDish(MeshBuilder& builder, const BoardHole& hole, int segments, int rings) {
  // Slightly above the top face so it never fights it for depth; normals tilt inwards like a bowl's.
  const float lift = 0.002f;
  const auto ringSize = static_cast<std::uint32_t>(segments);
  const std::uint32_t center = [&] {
    // The builder tints a vertex as it is added, so the tint has to be set before each AddVertex.
    builder.SetTint({0.30f, 0.30f, 0.30f, 1.0f});
    return builder.AddVertex({hole.center.x, lift, hole.center.y}, {0, 1, 0}, {0.5f, 0.5f});
  }();
  std::vector<std::uint32_t> previous;
  for (int ring = 1; ring <= rings; ++ring) {
    const float t = static_cast<float>(ring) / static_cast<float>(rings);
    // Brightens from 0.30 in the middle to 0.62 at the rim; with two rings the inner one, at t =
    // 0.5, gets 0.38.
    const float shade = 0.30f + 0.32f * t * t;
    builder.SetTint({shade, shade, shade, 1.0f});
    std::vector<std::uint32_t> current;
    for (std::uint32_t j = 0; j < ringSize; ++j) {
      const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(segments);
      // The minus makes the ring run counter-clockwise seen from above, so that the triangles
      // below face up.
      const Vec2 direction(std::cos(angle), -std::sin(angle));
      const Vec2 at = hole.center + direction * (hole.radius * t);
      const Vec3 normal(-direction.x * 0.9f * t, 1.0f, -direction.y * 0.9f * t);
      current.push_back(builder.AddVertex({at.x, lift, at.y}, normal, direction * (0.5f * t) + Vec2(0.5f)));
    }
    for (std::uint32_t j = 0; j < ringSize; ++j) {
      // Wraps the last vertex round to the first, closing the ring without a doubled seam.
      const std::uint32_t next = (j + 1) % ringSize;
      // The first ring has no ring inside it, so it is joined to the centre as a fan; later ones
      // are joined to the previous ring by quads.
      if (ring == 1) {
        builder.AddTriangle(center, current[j], current[next]);
      } else {
        builder.AddQuad(previous[j], current[j], current[next], previous[next]);
      }
    }
    previous = std::move(current);
  }
  // Back to white, or whatever the caller adds next would keep the rim's shade.
  builder.SetTint(Vec4(1.0f));
}

}  // namespace

MeshRef Pin(const PinShape& shape) {
  ENGINE_ASSERT(shape.headRadius > shape.neckRadius && shape.height > 2.0f * shape.headRadius,
                "PinShape: the head must be wider than the neck and fit in the height");
  MeshBuilder builder;
  builder.AddLathe(PinProfile(shape), shape.segments);
  MeshRef pin = builder.Build("Pin");
  if (shape.coarserBelowPixels > 0.0f) {
    PinShape coarse = CoarsePin(shape);
    // CoarsePin copies the threshold too; left above zero, the call to Pin below would make a
    // coarser twin of the twin without end.
    coarse.coarserBelowPixels = 0.0f;
    // Build hands out a const mesh, so the twin is attached to a copy, which is returned in its
    // place.
    auto withTwin = std::make_shared<Mesh>(*pin);
    withTwin->SetCoarser(Pin(coarse), shape.coarserBelowPixels);
    return withTwin;
  }
  return pin;
}

PinShape CoarsePin(const PinShape& shape) {
  PinShape coarse = shape;
  // The minimum keeps a pin that already has fewer steps from becoming finer. The segments around
  // the axis stay as they are, so the twin is as round as the original.
  coarse.bottomSteps = std::min(shape.bottomSteps, 2);
  coarse.bodySteps = std::min(shape.bodySteps, 3);
  coarse.headSteps = std::min(shape.headSteps, 5);
  return coarse;
}

MeshRef Peg(const PegShape& shape) {
  std::vector<ProfilePoint> profile;
  profile.push_back({{0.0f, 0.0f}, {0.0f, -1.0f}});
  AppendLine(profile, {shape.radius, 0.0f});
  const float dome = shape.radius * 0.7f;  // height of the domed top
  AppendLine(profile, {shape.radius, shape.height - dome});
  // A quarter ellipse from the side to the top pole.
  const int steps = 4;
  for (int i = 0; i <= steps; ++i) {
    const float angle = glm::radians(90.0f * static_cast<float>(i) / static_cast<float>(steps));
    const Vec2 position(shape.radius * std::cos(angle), shape.height - dome + dome * std::sin(angle));
    // An ellipse's normal is not its radius direction: each component is divided by the half-axis
    // on that side, which tips the normal of this low dome further up.
    const Vec2 normal = glm::normalize(Vec2(std::cos(angle) / shape.radius, std::sin(angle) / dome));
    // In floating point the cosine of 90 degrees is not quite zero, and the lathe closes the
    // surface only at x = 0.
    profile.push_back({{i == steps ? 0.0f : position.x, position.y}, normal});
  }
  MeshBuilder builder;
  builder.AddLathe(profile, shape.segments);
  return builder.Build("Peg");
}

MeshRef Board(const BoardShape& shape) {
  const float hw = shape.width * 0.5f;
  const float hl = shape.length * 0.5f;
  // Limits the bevel to half the smaller half-size, so the top face never vanishes: a 2 by 4 plate
  // has half-sizes 1 and 2, and its bevel stops at 0.5.
  const float b = std::min(shape.bevel, std::min(hw, hl) * 0.5f);
  const float bottom = -shape.thickness;
  MeshBuilder builder;
  builder.AddFlatPolygon({{-hw + b, 0, hl - b}, {hw - b, 0, hl - b}, {hw - b, 0, -hl + b}, {-hw + b, 0, -hl + b}},
                         {0, 1, 0});
  builder.AddFlatPolygon({{-hw, bottom, -hl}, {hw, bottom, -hl}, {hw, bottom, hl}, {-hw, bottom, hl}}, {0, -1, 0});
  // The four sides, each a bevel strip above a wall, walking around the plate.
  const Vec2 corners[4] = {{hw, hl}, {hw, -hl}, {-hw, -hl}, {-hw, hl}};
  for (int side = 0; side < 4; ++side) {
    const Vec2 p0 = corners[side];
    const Vec2 p1 = corners[(side + 1) % 4];
    const Vec2 along = glm::normalize(p1 - p0);
    // The first side runs from +z to -z, so along is (0, -1) and out becomes (1, 0), the +x side.
    // Walking the corners in the other order would turn every side inwards.
    const Vec2 out(-along.y, along.x);  // pointing away from the plate
    // Moving in by b both across and along the side lands on the top face's own corners, so
    // neighbouring bevels meet there without a gap.
    const Vec2 inner0 = p0 - out * b + along * b;
    const Vec2 inner1 = p1 - out * b - along * b;
    const Vec3 wallNormal(out.x, 0.0f, out.y);
    const Vec3 bevelNormal = glm::normalize(Vec3(out.x, 1.0f, out.y));
    builder.AddFlatPolygon({{p0.x, -b, p0.y}, {p0.x, bottom, p0.y}, {p1.x, bottom, p1.y}, {p1.x, -b, p1.y}},
                           wallNormal);
    builder.AddFlatPolygon({{inner0.x, 0, inner0.y}, {p0.x, -b, p0.y}, {p1.x, -b, p1.y}, {inner1.x, 0, inner1.y}},
                           bevelNormal);
  }
  // With fewer than three segments a ring encloses no area, and without a ring the dish has no
  // triangles.
  for (const BoardHole& hole : shape.holes)
    AddDish(builder, hole, std::max(shape.holeSegments, 3), std::max(shape.holeRings, 1));
  return builder.Build("Board");
}

MeshRef Cover(const CoverShape& shape) {
  const float hd = shape.depth * 0.5f;
  // Walls higher than the cover are cut to its height, which leaves a flat roof with a half-axis
  // of zero.
  const float wall = std::clamp(shape.wallHeight, 0.0f, shape.height);
  const float roof = shape.height - wall;  // vertical half-axis of the elliptic roof
  std::vector<ProfilePoint> profile;       // (z, y), counter-clockwise
  profile.push_back({{-hd, 0.0f}, {0.0f, -1.0f}});
  AppendLine(profile, {hd, 0.0f});
  AppendLine(profile, {hd, wall});
  for (int i = 0; i <= shape.roofSegments; ++i) {
    const float angle = std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(shape.roofSegments);
    Vec2 position(hd * std::cos(angle), wall + roof * std::sin(angle));
    // The sine of pi is not exactly zero in floating point, so the last point would miss the
    // wall's top by a hair.
    if (i == 0 || i == shape.roofSegments) position.y = wall;  // exactly on the walls
    // The lower limit on roof avoids dividing by zero when the roof is flat.
    const Vec2 normal = glm::normalize(Vec2(std::cos(angle) / hd, std::sin(angle) / std::max(roof, 1e-4f)));
    profile.push_back({position, normal});
  }
  AppendLine(profile, {-hd, 0.0f});
  MeshBuilder builder;
  builder.AddExtrusion(profile, -shape.width * 0.5f, shape.width * 0.5f);
  return builder.Build("Cover");
}

MeshRef Box(Vec3 size) {
  const Vec3 h = size * 0.5f;
  MeshBuilder builder;
  // Faces do not share corners, since each needs its own normal for the edges to look sharp.
  builder.AddFlatPolygon({{h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}}, {1, 0, 0});
  builder.AddFlatPolygon({{-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}}, {-1, 0, 0});
  builder.AddFlatPolygon({{-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}}, {0, 1, 0});
  builder.AddFlatPolygon({{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}}, {0, -1, 0});
  builder.AddFlatPolygon({{-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}}, {0, 0, 1});
  builder.AddFlatPolygon({{h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}}, {0, 0, -1});
  return builder.Build("Box");
}

MeshRef Sphere(float radius, int segments, int rings) {
  std::vector<ProfilePoint> profile;
  // One step would give only the two poles, a line without a surface, so there are at least two.
  AppendArc(profile, {0.0f, 0.0f}, radius, -90.0f, 90.0f, std::max(rings, 2));
  MeshBuilder builder;
  builder.AddLathe(profile, segments);
  return builder.Build("Sphere");
}

MeshRef Cylinder(float radius, float height, int segments) {
  const float h = height * 0.5f;
  std::vector<ProfilePoint> profile;
  profile.push_back({{0.0f, -h}, {0.0f, -1.0f}});
  AppendLine(profile, {radius, -h});
  AppendLine(profile, {radius, h});
  AppendLine(profile, {0.0f, h});
  MeshBuilder builder;
  builder.AddLathe(profile, segments);
  return builder.Build("Cylinder");
}

MeshRef Quad(Vec2 size) {
  const Vec2 h = size * 0.5f;
  MeshBuilder builder;
  // Starting at the +x corner makes the winding face -z, in agreement with the normals; u grows
  // with x and v with y.
  const std::uint32_t a = builder.AddVertex({h.x, -h.y, 0}, {0, 0, -1}, {1, 0});
  const std::uint32_t b = builder.AddVertex({-h.x, -h.y, 0}, {0, 0, -1}, {0, 0});
  const std::uint32_t c = builder.AddVertex({-h.x, h.y, 0}, {0, 0, -1}, {0, 1});
  const std::uint32_t d = builder.AddVertex({h.x, h.y, 0}, {0, 0, -1}, {1, 1});
  builder.AddQuad(a, b, c, d);
  return builder.Build("Quad");
}

}  // namespace engine::meshes
