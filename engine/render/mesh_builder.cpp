/*
 * Collects vertices and indices from successive Add calls and copies them into a mesh in Build.
 * Curved surfaces start as a 2D profile, written point by point with AppendArc and AppendLine,
 * which AddLathe turns about the y axis and AddExtrusion sweeps along x. Two profile points at one
 * place carry two normals and so make a hard edge; both sweeps give each point its own vertices
 * but skip the zero-length strip between such a pair. The order of the profile decides which way
 * the triangles face.
 */
#include "engine/render/mesh_builder.h"

#include <cmath>
#include <numbers>

#include "engine/core/assert.h"

namespace engine {

namespace {

float ProfileLength(const std::vector<ProfilePoint>& profile) {
  float length = 0.0f;
  for (std::size_t i = 1; i < profile.size(); ++i)
    length += glm::distance(profile[i - 1].position, profile[i].position);
  return length;
}

bool SamePlace(Vec2 a, Vec2 b) {
  return glm::distance(a, b) < 1e-6f;
}

}  // namespace

std::uint32_t MeshBuilder::AddVertex(Vec3 position, Vec3 normal, Vec2 uv) {
  // A zero normal cannot be normalized and would give NaN, so it becomes straight up.
  const float length = glm::length(normal);
  _vertices.push_back({position, length > 0.0f ? normal / length : Vec3(0, 1, 0), uv, _tint});
  return static_cast<std::uint32_t>(_vertices.size() - 1);
}

void MeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  _indices.insert(_indices.end(), {a, b, c});
}

void MeshBuilder::AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

void MeshBuilder::AddFlatPolygon(const std::vector<Vec3>& corners, Vec3 normal) {
  ENGINE_ASSERT(corners.size() >= 3, "MeshBuilder::AddFlatPolygon needs at least three corners");
  const auto first = static_cast<std::uint32_t>(_vertices.size());
  for (const Vec3& corner : corners) AddVertex(corner, normal, Vec2(corner.x, corner.z));
  // A fan from the first corner: five corners give the triangles 0 1 2, 0 2 3 and 0 3 4. This
  // covers the polygon properly only if it is convex.
  for (std::uint32_t i = 1; i + 1 < corners.size(); ++i) AddTriangle(first, first + i, first + i + 1);
}

void MeshBuilder::AddLathe(const std::vector<ProfilePoint>& profile, int segments) {
  ENGINE_ASSERT(segments >= 3, "MeshBuilder::AddLathe needs at least three segments");
  ENGINE_ASSERT(profile.size() >= 2, "MeshBuilder::AddLathe needs a profile of at least two points");
  // The lower limit keeps the v coordinate finite when all profile points coincide.
  const float total = std::max(ProfileLength(profile), 1e-6f);
  // With 8 segments a ring has 9 vertices; the first and last share a place but have u = 0 and u =
  // 1, so the last strip does not run the texture backwards.
  const auto ringSize = static_cast<std::uint32_t>(segments + 1);  // the seam is doubled for the uvs
  std::vector<std::uint32_t> rings;
  float along = 0.0f;
  for (std::size_t i = 0; i < profile.size(); ++i) {
    if (i > 0) along += glm::distance(profile[i - 1].position, profile[i].position);
    rings.push_back(static_cast<std::uint32_t>(_vertices.size()));
    const ProfilePoint& point = profile[i];
    for (std::uint32_t j = 0; j < ringSize; ++j) {
      const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(segments);
      const float c = std::cos(angle);
      // The minus sign makes the ring run from +x towards -z, counter-clockwise seen from above.
      // Together with a profile going upwards, that turns the triangles below outwards.
      const float s = -std::sin(angle);
      AddVertex({point.position.x * c, point.position.y, point.position.x * s},
                {point.normal.x * c, point.normal.y, point.normal.x * s},
                {static_cast<float>(j) / static_cast<float>(segments), along / total});
    }
  }
  for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
    const Vec2 lower = profile[i].position;
    const Vec2 upper = profile[i + 1].position;
    if (SamePlace(lower, upper)) continue;  // a hard edge: two rings at one place
    const bool lowerPole = lower.x <= 1e-6f;
    const bool upperPole = upper.x <= 1e-6f;
    // A piece lying along the axis has no surface.
    if (lowerPole && upperPole) continue;
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
      const std::uint32_t a = rings[i] + j;
      const std::uint32_t b = rings[i] + j + 1;
      const std::uint32_t c = rings[i + 1] + j + 1;
      const std::uint32_t d = rings[i + 1] + j;
      // On the axis a whole ring shrinks to one point, so the triangle with two corners there has
      // no area. A strip of 8 segments gives 16 triangles, but only 8 when it touches a pole.
      if (!lowerPole) AddTriangle(a, b, c);
      if (!upperPole) AddTriangle(a, c, d);
    }
  }
}

void MeshBuilder::AddExtrusion(const std::vector<ProfilePoint>& profile, float x0, float x1) {
  ENGINE_ASSERT(profile.size() >= 3, "MeshBuilder::AddExtrusion needs a closed profile of three points or more");
  const float total = std::max(ProfileLength(profile), 1e-6f);
  std::vector<std::uint32_t> near;
  std::vector<std::uint32_t> far;
  float along = 0.0f;
  for (std::size_t i = 0; i < profile.size(); ++i) {
    if (i > 0) along += glm::distance(profile[i - 1].position, profile[i].position);
    const ProfilePoint& point = profile[i];
    // The profile's x axis becomes z here, for the normal as for the positions below.
    const Vec3 normal(0.0f, point.normal.y, point.normal.x);
    near.push_back(AddVertex({x0, point.position.y, point.position.x}, normal, {0.0f, along / total}));
    far.push_back(AddVertex({x1, point.position.y, point.position.x}, normal, {1.0f, along / total}));
  }
  // The profile runs counter-clockwise in the (z, y) plane, so these quads face outwards.
  for (std::size_t i = 0; i < profile.size(); ++i) {
    // The modulo joins the last point back to the first; if the profile already ends where it
    // began, the next check skips that joint.
    const std::size_t next = (i + 1) % profile.size();
    if (SamePlace(profile[i].position, profile[next].position)) continue;
    AddQuad(near[i], far[i], far[next], near[next]);
  }
  std::vector<Vec3> capNear;
  std::vector<Vec3> capFar;
  for (std::size_t i = 0; i < profile.size(); ++i) {
    // The caps want one corner per place: the doubled points of hard edges, and a last point that
    // repeats the first, would add triangles without area to the fan.
    if (i > 0 && SamePlace(profile[i].position, profile[i - 1].position)) continue;
    if (i + 1 == profile.size() && SamePlace(profile[i].position, profile[0].position)) continue;
    capNear.push_back({x0, profile[i].position.y, profile[i].position.x});
  }
  // Seen from -x the (z, y) plane keeps its handedness, seen from +x it is mirrored.
  capFar.assign(capNear.rbegin(), capNear.rend());
  for (Vec3& corner : capFar) corner.x = x1;
  AddFlatPolygon(capFar, {1.0f, 0.0f, 0.0f});
  AddFlatPolygon(capNear, {-1.0f, 0.0f, 0.0f});
}

// SetData receives copies, so the builder keeps its contents and can be extended and built again.
// It is also where indices passed to AddTriangle are checked against the vertex count.
MeshRef MeshBuilder::Build(std::string name) const {
  auto mesh = std::make_shared<Mesh>(std::move(name));
  mesh->SetData(_vertices, _indices);
  return mesh;
}

void AppendArc(std::vector<ProfilePoint>& profile, Vec2 center, float radius, float a0Degrees, float a1Degrees,
               int steps, bool concave) {
  ENGINE_ASSERT(steps >= 1, "AppendArc needs at least one step");
  // Both ends are included: -90 to 0 degrees in 4 steps appends five points, 22.5 degrees apart.
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    const float angle = glm::radians(a0Degrees + (a1Degrees - a0Degrees) * t);
    const Vec2 direction(std::cos(angle), std::sin(angle));
    Vec2 position = center + direction * radius;
    // The cosine of 90 degrees is not exactly zero in floating point; without the snap a pole
    // would be a tiny ring instead of a point.
    if (std::abs(position.x) < 1e-6f) position.x = 0.0f;  // lands exactly on the axis
    profile.push_back({position, concave ? -direction : direction});
  }
}

// Walking up the outside, (0, 1), gives the normal (1, 0), away from the axis; walking outwards
// along the bottom, (1, 0), gives (0, -1), straight down.
void AppendLine(std::vector<ProfilePoint>& profile, Vec2 to) {
  ENGINE_ASSERT(!profile.empty(), "AppendLine needs a start point: append a first point or an arc before");
  const Vec2 from = profile.back().position;
  const Vec2 along = to - from;
  const float length = glm::length(along);
  if (length <= 1e-6f) return;  // already there (up to rounding, as after an arc)
  // The normal of a segment walking the profile: the walking direction turned clockwise.
  const Vec2 normal(along.y / length, -along.x / length);
  // The start point is appended again with this segment's normal, leaving the earlier point its
  // own; that pair is the hard edge.
  profile.push_back({from, normal});
  profile.push_back({to, normal});
}

}  // namespace engine
