// Mesh: CPU-side triangle data (positions, normals, uvs, vertex tints, indices) and its bounds. The GL
// renderer uploads a mesh on first use and again whenever its revision changes; meshes are shared between
// renderers through MeshRef. Procedural shapes are made by engine/render/mesh_shapes.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// One vertex. `color` is a linear multiplier of the material's colour (white leaves it as it is); the
// shapes use it for baked cavities such as the board's holes.
struct Vertex {
  Vec3 position{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  Vec2 uv{0.0f};
  Vec4 color{1.0f};
};

// An axis-aligned box given by its corners. An empty box has min > max.
struct MeshBounds {
  Vec3 min{1.0f};
  Vec3 max{-1.0f};

  bool IsEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }  // holds no point
  Vec3 Center() const { return (min + max) * 0.5f; }                                // middle of the box
  Vec3 Extents() const { return (max - min) * 0.5f; }                               // half the size
  Vec3 Size() const { return max - min; }                                           // full size
  void Encapsulate(Vec3 point);                                                     // grows to hold point
  void Encapsulate(const MeshBounds& other);                // grows to hold another box (empty ones change nothing)
  bool Contains(Vec3 point, float tolerance = 0.0f) const;  // inclusive, with a tolerance
  MeshBounds Transformed(const Mat4& matrix) const;         // the box around the 8 transformed corners
};

class Mesh {
 public:
  explicit Mesh(std::string name = {});  // an empty mesh
  Mesh(const Mesh& other);               // a copy is a new mesh (own id, revision 1)
  Mesh& operator=(const Mesh&) = delete;

  const std::string& Name() const { return _name; }     // for logs and statistics
  std::uint64_t Id() const { return _id; }              // unique for the run; caches key on it
  std::uint64_t Revision() const { return _revision; }  // changes with every SetData

  // Replaces the data; indices are triangles (three per face, counter-clockwise seen from the front) and
  // must name existing vertices. Recomputes the bounds.
  void SetData(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
  const std::vector<Vertex>& Vertices() const { return _vertices; }       // as set
  const std::vector<std::uint32_t>& Indices() const { return _indices; }  // three per triangle
  std::size_t TriangleCount() const { return _indices.size() / 3; }       // faces to draw
  const MeshBounds& Bounds() const { return _bounds; }                    // local-space box around every vertex
  bool IsEmpty() const { return _indices.empty(); }                       // nothing to draw

  // A coarser mesh of the same shape, drawn instead where this one is seen smaller than `belowPixels` on the
  // screen (the larger side of its box's outline there): fewer triangles of a few pixels each cost a software
  // rasteriser much of a frame, and at that size the two look alike. Chosen per item and frame by
  // DrawList::Gather; a copy of the mesh keeps it.
  void SetCoarser(std::shared_ptr<const Mesh> coarser, float belowPixels);
  const std::shared_ptr<const Mesh>& Coarser() const { return _coarser; }  // null: none
  float CoarserBelowPixels() const { return _coarserBelow; }

 private:
  static std::uint64_t NextId();

  std::string _name;
  std::uint64_t _id;
  std::uint64_t _revision = 1;
  std::vector<Vertex> _vertices;
  std::vector<std::uint32_t> _indices;
  MeshBounds _bounds;
  std::shared_ptr<const Mesh> _coarser;
  float _coarserBelow = 0.0f;
};

using MeshRef = std::shared_ptr<const Mesh>;

}  // namespace engine
