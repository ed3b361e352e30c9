/*
 * Collects drawable items and turns them into sorted index orders, cut into runs for one draw call
 * each. Gather, or Add by hand, fills _items; PrepareView and PrepareShadowCasters then sort
 * indices into that vector and pass the order to Runs. Neither pass changes the items, so they can
 * run in either order and be repeated with another camera or filter. Their results describe the
 * items present at that moment: one added later is left out until the next prepare call.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "engine/core/runtime.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {

// Items that may share one draw call compare equal; the order keeps shader and material changes low.
auto BatchKey(const DrawItem& item) {
  return std::make_tuple(item.material->ShaderName(), item.material->Id(), item.mesh->Id(), item.receiveShadows);
}

// Compares each item with the first of the latest run, so equal items must already be neighbours:
// meshes A, A, B give {0, 2} and {2, 1}, while A, B, A would give three runs.
template <class SameBatch>
void Runs(const std::vector<std::size_t>& order, SameBatch same, std::vector<DrawBatch>& batches) {
  batches.clear();
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (!batches.empty() && same(order[batches.back().first], order[i])) {
      ++batches.back().count;
    } else {
      batches.push_back({i, 1});
    }
  }
}

}  // namespace

BoxCorners CornersOf(const MeshBounds& box) {
  BoxCorners corners;
  for (int i = 0; i < 8; ++i)
    corners[static_cast<std::size_t>(i)] = {(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                                            (i & 4) ? box.max.z : box.min.z};
  return corners;
}

ItemHull HullOf(const MeshBounds& local, const Mat4& world) {
  ItemHull hull;
  if (local.IsEmpty()) return hull;
  hull.corners = CornersOf(local);
  for (Vec3& corner : hull.corners) corner = Vec3(world * Vec4(corner, 1.0f));
  hull.empty = false;
  return hull;
}

void DrawList::Clear() {
  _items.clear();
  _viewOrder.clear();
  _viewBatches.clear();
  _casterOrder.clear();
  _casterBatches.clear();
}

void DrawList::Add(DrawItem item) {
  // Dropping items with nothing to draw here lets the later passes use mesh and material
  // unchecked. World bounds are taken as given; an item whose bounds are empty is culled from the
  // view.
  if (!item.mesh || item.mesh->IsEmpty() || !item.material) return;
  item.transparent = item.material->IsTransparent();
  if (item.hull.empty) item.hull = HullOf(item.mesh->Bounds(), item.world);
  _items.push_back(std::move(item));
}

namespace {

// The larger side, in pixels, of the outline of a world hull seen through `view`; infinite where it reaches
// behind the camera.
float SeenPixels(const ItemHull& hull, const DrawList::View& view) {
  Vec2 low(1e30f), high(-1e30f);
  for (const Vec3& corner : hull.corners) {
    const Vec4 clip = view.viewProjection * Vec4(corner, 1.0f);
    // Dividing by a w near or below zero would give a huge or mirrored outline. Infinity is below
    // no threshold, so Gather keeps the full mesh.
    if (clip.w <= 1e-6f) return std::numeric_limits<float>::infinity();
    const Vec2 ndc = Vec2(clip) / clip.w;
    low = glm::min(low, ndc);
    high = glm::max(high, ndc);
  }
  // Normalised coordinates span 2 across the viewport, hence the half: an outline from -0.25 to
  // 0.25 in a view 800 pixels wide covers 200 pixels.
  const Vec2 size = (high - low) * 0.5f * view.pixels;
  return std::max(size.x, size.y);
}

}  // namespace

void DrawList::Gather(const Runtime& runtime, const View* view) {
  Clear();
  for (MeshRenderer* renderer : runtime.FindObjectsOfType<MeshRenderer>()) {
    if (!renderer->IsActiveAndEnabled() || !renderer->mesh || !renderer->sharedMaterial) continue;
    const Mat4& world = renderer->Owner().LocalToWorld();
    const MeshRef* mesh = &renderer->mesh;
    ItemHull hull = HullOf((*mesh)->Bounds(), world);
    // The full mesh decides the size, and only one step down is taken. The hull is rebuilt so that
    // culling uses the box of the mesh that is drawn.
    if (view && (*mesh)->Coarser() && SeenPixels(hull, *view) < (*mesh)->CoarserBelowPixels()) {
      mesh = &(*mesh)->Coarser();
      hull = HullOf((*mesh)->Bounds(), world);
    }
    MeshBounds bounds;  // the box around the hull's corners: Bounds().Transformed(world), without doing it twice
    if (!hull.empty)
      for (const Vec3& corner : hull.corners) bounds.Encapsulate(corner);
    Add({*mesh, renderer->sharedMaterial, world, bounds, renderer->castShadows, renderer->receiveShadows, false,
         reinterpret_cast<std::uintptr_t>(renderer), hull});
  }
}

MeshBounds DrawList::ReceiverBounds() const {
  MeshBounds bounds;
  for (const DrawItem& item : _items)
    if (item.receiveShadows && !item.transparent) bounds.Encapsulate(item.bounds);
  return bounds;
}

MeshBounds DrawList::CasterBounds() const {
  MeshBounds bounds;
  for (const DrawItem& item : _items)
    if (item.castShadows && !item.transparent) bounds.Encapsulate(item.bounds);
  return bounds;
}

void DrawList::PrepareView(const Mat4& viewProjection, Vec3 cameraPosition, const std::vector<char>* only) {
  _viewOrder.clear();
  std::vector<std::size_t> transparent;
  for (std::size_t i = 0; i < _items.size(); ++i) {
    if (only && !(*only)[i]) continue;
    if (!IntersectsFrustum(viewProjection, _items[i].bounds)) continue;
    (_items[i].transparent ? transparent : _viewOrder).push_back(i);
  }
  // Stable sorting keeps items with equal keys in the order they were added, so a pass filtered by
  // `only` keeps the full pass's order.
  std::stable_sort(_viewOrder.begin(), _viewOrder.end(),
                   [&](std::size_t a, std::size_t b) { return BatchKey(_items[a]) < BatchKey(_items[b]); });
  auto distance = [&](std::size_t i) { return glm::distance(_items[i].bounds.Center(), cameraPosition); };
  std::stable_sort(transparent.begin(), transparent.end(),
                   [&](std::size_t a, std::size_t b) { return distance(a) > distance(b); });
  _viewOrder.insert(_viewOrder.end(), transparent.begin(), transparent.end());
  Runs(
      _viewOrder,
      [&](std::size_t a, std::size_t b) {
        // Blended items stay one per draw so that their far-to-near order holds.
        return !_items[a].transparent && !_items[b].transparent && BatchKey(_items[a]) == BatchKey(_items[b]);
      },
      _viewBatches);
}

// Casters are not culled against the camera, because an item outside the view can still throw its
// shadow into it.
void DrawList::PrepareShadowCasters(const std::vector<char>* only) {
  _casterOrder.clear();
  for (std::size_t i = 0; i < _items.size(); ++i)
    if ((!only || (*only)[i]) && _items[i].castShadows && !_items[i].transparent) _casterOrder.push_back(i);
  std::stable_sort(_casterOrder.begin(), _casterOrder.end(),
                   [&](std::size_t a, std::size_t b) { return _items[a].mesh->Id() < _items[b].mesh->Id(); });
  Runs(
      _casterOrder, [&](std::size_t a, std::size_t b) { return _items[a].mesh == _items[b].mesh; }, _casterBatches);
}

// False is certain, true is not: a box beyond a corner of the volume may be cut off by no single
// plane and still pass, which costs a draw but loses nothing visible.
bool IntersectsFrustum(const Mat4& viewProjection, const MeshBounds& bounds) {
  if (bounds.IsEmpty()) return false;
  const Mat4 m = glm::transpose(viewProjection);  // rows of the matrix as columns
  // A point is inside while its clip x, y and z lie between -w and w. Each plane tests one side: x
  // = 2 with w = 1 gives 1 - 2 = -1 on the second, so it is outside.
  const Vec4 planes[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  for (const Vec4& plane : planes) {
    // The box corner furthest along the plane normal; if even that is outside, the whole box is.
    const Vec3 corner(plane.x >= 0.0f ? bounds.max.x : bounds.min.x, plane.y >= 0.0f ? bounds.max.y : bounds.min.y,
                      plane.z >= 0.0f ? bounds.max.z : bounds.min.z);
    if (glm::dot(Vec3(plane), corner) + plane.w < 0.0f) return false;
  }
  return true;
}

}  // namespace engine
