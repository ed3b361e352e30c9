// GpuMeshCache: the GL buffers of each Mesh, made on first use and remade when its revision changes;
// those of meshes that no longer exist are freed by Sweep(). Each entry's vertex array also reads the
// per-instance data (model and normal matrices) from the renderer's instance buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/gl/gl_api.h"
#include "engine/render/mesh.h"

namespace engine::gl {

// The per-instance data of a draw, as the instance buffer holds it.
struct InstanceData {
  float model[16];         // column-major
  float normalMatrix[12];  // three columns of vec3, each padded to four floats
};

class GpuMeshCache {
 public:
  struct Entry {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    std::uint64_t revision = 0;
    std::weak_ptr<const Mesh> mesh;
  };

  GpuMeshCache() = default;
  ~GpuMeshCache();
  GpuMeshCache(const GpuMeshCache&) = delete;
  GpuMeshCache& operator=(const GpuMeshCache&) = delete;

  const Entry& Get(const MeshRef& mesh);  // uploads a new or changed mesh
  // Binds the entry's vertex array and points its instance attributes at `offset` bytes into `buffer`.
  void Bind(const Entry& entry, GLuint instanceBuffer, std::size_t offset) const;
  void Sweep();                                          // frees the buffers of meshes that are gone
  std::size_t Count() const { return _entries.size(); }  // meshes with GL buffers now
  std::size_t UploadCount() const { return _uploads; }   // uploads so far (tests check the caching)

 private:
  void Upload(Entry& entry, const Mesh& mesh);
  static void Free(Entry& entry);
  std::unordered_map<std::uint64_t, Entry> _entries;  // by Mesh::Id()
  std::size_t _uploads = 0;
};

}  // namespace engine::gl
