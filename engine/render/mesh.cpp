/*
 * Keeps a mesh's vertices, indices and box in step, and gives each mesh an id and a revision by
 * which a cache can tell its data apart. SetData checks the indices, takes the data over, grows a
 * fresh box point by point and then raises the revision. A copy takes a new id but shares the
 * coarser mesh.
 */
#include "engine/render/mesh.h"

#include <atomic>

#include "engine/core/assert.h"

namespace engine {

void MeshBounds::Encapsulate(Vec3 point) {
  // An empty box's corners are placeholders: without this, a first point at 5 would leave the
  // default min at 1 and stretch the box from 1 to 5.
  if (IsEmpty()) {
    min = max = point;
    return;
  }
  min = glm::min(min, point);
  max = glm::max(max, point);
}

void MeshBounds::Encapsulate(const MeshBounds& other) {
  if (other.IsEmpty()) return;
  Encapsulate(other.min);
  Encapsulate(other.max);
}

bool MeshBounds::Contains(Vec3 point, float tolerance) const {
  return point.x >= min.x - tolerance && point.y >= min.y - tolerance && point.z >= min.z - tolerance &&
         point.x <= max.x + tolerance && point.y <= max.y + tolerance && point.z <= max.z + tolerance;
}

MeshBounds MeshBounds::Transformed(const Mat4& matrix) const {
  MeshBounds result;
  if (IsEmpty()) return result;
  for (int corner = 0; corner < 8; ++corner) {
    // The bits of corner pick a side on each axis: 5, binary 101, takes max.x, min.y and max.z.
    const Vec3 local((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z);
    result.Encapsulate(Vec3(matrix * Vec4(local, 1.0f)));
  }
  return result;
}

std::uint64_t Mesh::NextId() {
  static std::atomic<std::uint64_t> next{0};
  return ++next;
}

Mesh::Mesh(std::string name) : _name(std::move(name)), _id(NextId()) {}

Mesh::Mesh(const Mesh& other)
    : _name(other._name),
      _id(NextId()),
      _vertices(other._vertices),
      _indices(other._indices),
      _bounds(other._bounds),
      _coarser(other._coarser),
      _coarserBelow(other._coarserBelow) {}

void Mesh::SetCoarser(std::shared_ptr<const Mesh> coarser, float belowPixels) {
  _coarser = std::move(coarser);
  _coarserBelow = _coarser ? belowPixels : 0.0f;
}

void Mesh::SetData(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
  ENGINE_ASSERT(indices.size() % 3 == 0, "Mesh::SetData: indices must come in threes (one triangle each)");
  const auto count = static_cast<std::uint32_t>(vertices.size());
  for (std::uint32_t index : indices)
    ENGINE_ASSERT(index < count, "Mesh::SetData: an index names a vertex that does not exist");
  _vertices = std::move(vertices);
  _indices = std::move(indices);
  // Encapsulate only grows a box, so the old bounds must go first.
  _bounds = {};
  for (const Vertex& vertex : _vertices) _bounds.Encapsulate(vertex.position);
  ++_revision;
}

}  // namespace engine
