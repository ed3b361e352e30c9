// MeshBuilder: assembles triangle meshes from surfaces of revolution, extrusions and flat pieces.
// The procedural shapes (engine/render/mesh_shapes.h) are written with it; game code rarely needs it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/mesh.h"

namespace engine {

// A point of a 2D profile: x is the distance from the axis (or the across coordinate of an extrusion),
// y the height, normal the outward 2D normal there. A hard edge is two points at the same place with
// different normals.
struct ProfilePoint {
  Vec2 position{0.0f};
  Vec2 normal{1.0f, 0.0f};
};

class MeshBuilder {
 public:
  std::uint32_t AddVertex(Vec3 position, Vec3 normal, Vec2 uv);                      // tinted with the current tint
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);               // counter-clockwise from the front
  void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);  // a b c d counter-clockwise
  void SetTint(Vec4 tint) { _tint = tint; }  // vertex tint of the vertices added from now on
  // A flat polygon (convex, counter-clockwise seen from its normal's side), one normal for all corners.
  void AddFlatPolygon(const std::vector<Vec3>& corners, Vec3 normal);

  // Revolves a profile (bottom to top) about the y axis. Points on the axis (x = 0) close the surface.
  void AddLathe(const std::vector<ProfilePoint>& profile, int segments);
  // Sweeps a closed convex profile, counter-clockwise in the (z, y) plane (z right, y up), along x from
  // x0 to x1 and caps both ends.
  void AddExtrusion(const std::vector<ProfilePoint>& profile, float x0, float x1);

  std::size_t VertexCount() const { return _vertices.size(); }  // vertices added so far
  MeshRef Build(std::string name) const;                        // a mesh with everything added so far

 private:
  std::vector<Vertex> _vertices;
  std::vector<std::uint32_t> _indices;
  Vec4 _tint{1.0f};
};

// Appends an arc of a circle to a profile: centre, radius, from angle a0 to a1 in degrees (0 = +x,
// 90 = +y), steps segments; normals point away from the centre (or towards it when concave).
void AppendArc(std::vector<ProfilePoint>& profile, Vec2 center, float radius, float a0Degrees, float a1Degrees,
               int steps, bool concave = false);
// Appends a straight piece from the last point to `to`, with a hard edge at both of its ends.
void AppendLine(std::vector<ProfilePoint>& profile, Vec2 to);

}  // namespace engine
