/*
 * Keeps a vertex array with its two buffers for each mesh id and copies mesh data to GL only when
 * the entry is new or its revision differs. A draw takes its entry from Get and hands it to Bind,
 * which leaves the vertex array bound for the draw call. Upload records the vertex layout and
 * instance divisors; Bind sets the instance pointers, since those move with each batch.
 */
#include "engine/render/gl/gpu_mesh_cache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/render/gl/shader_sources.h"

namespace engine::gl {

namespace {

// The vertex layout on the GPU: 36 bytes, the tint as four normalised bytes.
struct PackedVertex {
  float position[3];
  float normal[3];
  float uv[2];
  std::uint8_t color[4];
};
static_assert(sizeof(PackedVertex) == 36);

std::uint8_t ToByte(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

const void* Offset(std::size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

}  // namespace

GpuMeshCache::~GpuMeshCache() {
  if (!IsLoaded()) return;
  for (auto& [id, entry] : _entries) Free(entry);
}

void GpuMeshCache::Free(Entry& entry) {
  if (entry.vertexArray) DeleteVertexArrays(1, &entry.vertexArray);
  if (entry.vertexBuffer) DeleteBuffers(1, &entry.vertexBuffer);
  if (entry.indexBuffer) DeleteBuffers(1, &entry.indexBuffer);
  // Zeroed names make a second Free harmless.
  entry = {};
}

// The reference survives later Get calls, as unordered_map does not move its elements, but not a
// Sweep that erases the entry.
const GpuMeshCache::Entry& GpuMeshCache::Get(const MeshRef& mesh) {
  Entry& entry = _entries[mesh->Id()];
  // A new entry has revision 0, which alone could match the mesh's, so the missing vertex array is
  // tested too.
  if (entry.vertexArray == 0 || entry.revision != mesh->Revision()) {
    entry.mesh = mesh;
    Upload(entry, *mesh);
  }
  return entry;
}

void GpuMeshCache::Upload(Entry& entry, const Mesh& mesh) {
  if (entry.vertexArray == 0) {
    GenVertexArrays(1, &entry.vertexArray);
    GenBuffers(1, &entry.vertexBuffer);
    GenBuffers(1, &entry.indexBuffer);
  }
  std::vector<PackedVertex> packed;
  packed.reserve(mesh.Vertices().size());
  for (const Vertex& v : mesh.Vertices()) {
    packed.push_back({{v.position.x, v.position.y, v.position.z},
                      {v.normal.x, v.normal.y, v.normal.z},
                      {v.uv.x, v.uv.y},
                      {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)}});
  }
  BindVertexArray(entry.vertexArray);
  BindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
  BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)), packed.data(),
             GL_STATIC_DRAW);
  BindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
  // Indices are 32-bit, so the draw must pass GL_UNSIGNED_INT.
  BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
             mesh.Indices().data(), GL_STATIC_DRAW);
  constexpr auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
  EnableVertexAttribArray(kPositionAttribute);
  VertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(PackedVertex, position)));
  EnableVertexAttribArray(kNormalAttribute);
  VertexAttribPointer(kNormalAttribute, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(PackedVertex, normal)));
  EnableVertexAttribArray(kUvAttribute);
  VertexAttribPointer(kUvAttribute, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(PackedVertex, uv)));
  EnableVertexAttribArray(kColorAttribute);
  VertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(PackedVertex, color)));
  // A matrix attribute takes one location per column. Divisor 1 advances it once per instance, not
  // per vertex.
  for (GLuint column = 0; column < 4; ++column) {
    EnableVertexAttribArray(kModelAttribute + column);
    VertexAttribDivisor(kModelAttribute + column, 1);
  }
  for (GLuint column = 0; column < 3; ++column) {
    EnableVertexAttribArray(kNormalMatrixAttribute + column);
    VertexAttribDivisor(kNormalMatrixAttribute + column, 1);
  }
  // Unbound so that a later index buffer binding cannot replace the one recorded here.
  BindVertexArray(0);
  entry.indexCount = static_cast<GLsizei>(mesh.Indices().size());
  entry.revision = mesh.Revision();
  ++_uploads;
}

void GpuMeshCache::Bind(const Entry& entry, GLuint instanceBuffer, std::size_t offset) const {
  BindVertexArray(entry.vertexArray);
  // VertexAttribPointer captures the buffer bound at the time, so this must precede the loops.
  BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // GL ES 3.0 has no base instance: each batch points the instance attributes at its own rows.
  constexpr auto stride = static_cast<GLsizei>(sizeof(InstanceData));
  // Rows are 112 bytes: model column 2 lies at offset + 32, and normal matrix column 1 at offset +
  // 64 + 16. A batch starting at row 10 passes offset 1120.
  for (GLuint column = 0; column < 4; ++column)
    VertexAttribPointer(kModelAttribute + column, 4, GL_FLOAT, GL_FALSE, stride,
                        Offset(offset + offsetof(InstanceData, model) + column * 4 * sizeof(float)));
  for (GLuint column = 0; column < 3; ++column)
    VertexAttribPointer(kNormalMatrixAttribute + column, 3, GL_FLOAT, GL_FALSE, stride,
                        Offset(offset + offsetof(InstanceData, normalMatrix) + column * 4 * sizeof(float)));
}

void GpuMeshCache::Sweep() {
  for (auto it = _entries.begin(); it != _entries.end();) {
    if (it->second.mesh.expired()) {
      Free(it->second);
      it = _entries.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::gl
