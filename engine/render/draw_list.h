// DrawList: one frame's drawing work, worked out without any GL. It gathers the active and enabled mesh
// renderers, culls them against a camera, and orders them so that consecutive draws share what they can:
// opaque ones by shader, material, mesh and shadow switch (each run becomes one instanced draw), then the
// transparent ones from back to front. The GL renderer (engine/render/gl/renderer.h) draws what it lists.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class Runtime;

// The eight corners of a box (bit 0 of the index: x at max, bit 1: y, bit 2: z).
using BoxCorners = std::array<Vec3, 8>;
BoxCorners CornersOf(const MeshBounds& box);
// The corners of an item's own box (its mesh's) carried into the world: for a turned item a tighter hull
// than the world box around them. Empty when the mesh is.
struct ItemHull {
  BoxCorners corners{};
  bool empty = true;
};
ItemHull HullOf(const MeshBounds& local, const Mat4& world);

struct DrawItem {
  MeshRef mesh;
  MaterialRef material;
  Mat4 world{1.0f};
  MeshBounds bounds;  // world space
  bool castShadows = true;
  bool receiveShadows = true;
  bool transparent = false;
  std::uintptr_t key = 0;  // the renderer it came from (0: added by hand), to match it up frame to frame
  ItemHull hull;           // what it covers, tighter than `bounds` when turned; DrawList::Add sets it if not given
};

// A run of items drawn with one call: same mesh, same material, same shadow switch.
struct DrawBatch {
  std::size_t first = 0;  // into the order it belongs to
  std::size_t count = 0;
};

class DrawList {
 public:
  // Every drawable renderer of the scene, in creation order. Seen through `view` (the camera's
  // view-projection and its viewport's size in pixels), a mesh with a coarser twin (Mesh::SetCoarser) is drawn
  // as the twin where it looks small enough.
  struct View {
    Mat4 viewProjection{1.0f};
    Vec2 pixels{0.0f};
  };
  void Gather(const Runtime& runtime, const View* view = nullptr);
  void Add(DrawItem item);              // one more item (tests, and tools drawing without a scene)
  void Clear();                         // drops every item (and the meshes and materials they hold)

  const std::vector<DrawItem>& Items() const { return _items; }  // in the order they were added
  MeshBounds ReceiverBounds() const;                             // world box of the items that receive shadows
  MeshBounds CasterBounds() const;                               // world box of the items that cast shadows

  // The camera pass: the items inside the view, opaque ones grouped, then transparent ones far to near.
  // `only` (one flag per item) leaves out the items whose flag is 0; the others keep the order they have
  // in the full pass.
  void PrepareView(const Mat4& viewProjection, Vec3 cameraPosition, const std::vector<char>* only = nullptr);
  const std::vector<std::size_t>& ViewOrder() const { return _viewOrder; }    // indices into Items()
  const std::vector<DrawBatch>& ViewBatches() const { return _viewBatches; }  // runs of ViewOrder()

  // The shadow pass: every caster, grouped by mesh (material does not matter for depth); `only` as above.
  void PrepareShadowCasters(const std::vector<char>* only = nullptr);
  const std::vector<std::size_t>& CasterOrder() const { return _casterOrder; }    // indices into Items()
  const std::vector<DrawBatch>& CasterBatches() const { return _casterBatches; }  // runs of CasterOrder()

 private:
  std::vector<DrawItem> _items;
  std::vector<std::size_t> _viewOrder;
  std::vector<DrawBatch> _viewBatches;
  std::vector<std::size_t> _casterOrder;
  std::vector<DrawBatch> _casterBatches;
};

// Whether a world box lies at least partly inside the clip volume of viewProjection (GL conventions).
bool IntersectsFrustum(const Mat4& viewProjection, const MeshBounds& bounds);

}  // namespace engine
