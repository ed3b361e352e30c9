// What the renderer will draw, worked out without GL: which renderers take part, how the camera pass is
// ordered and batched, and what goes into the shadow map.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/runtime.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"

namespace engine {
namespace {

MaterialRef Colored(Color color) {
  MaterialRef material = Material::Create("Standard");
  material->SetColor("_Color", color);
  return material;
}

DrawItem Item(MeshRef mesh, MaterialRef material, Vec3 at, bool receive = true, bool cast = true) {
  DrawItem item;
  item.world = glm::translate(Mat4(1.0f), at);
  item.bounds = mesh->Bounds().Transformed(item.world);
  item.mesh = std::move(mesh);
  item.material = std::move(material);
  item.receiveShadows = receive;
  item.castShadows = cast;
  return item;
}

// A camera at the origin looking along world +z, as engine/render/camera.h builds it.
Mat4 LookingAlongZ() {
  const Mat4 view = glm::scale(Mat4(1.0f), Vec3(1, 1, -1));
  return glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f) * view;
}

TEST(DrawList, GatherTakesOnlyActiveEnabledRenderersWithMeshAndMaterial) {
  Runtime runtime;
  const MeshRef box = meshes::Box();
  const MaterialRef material = Colored(Color::White());
  struct Row {
    const char* name;
    bool active, enabled, mesh, material, drawn;
  };
  const Row rows[] = {
      {"drawn", true, true, true, true, true},         {"inactive", false, true, true, true, false},
      {"disabled", true, false, true, true, false},    {"no mesh", true, true, false, true, false},
      {"no material", true, true, true, false, false},
  };
  for (const Row& row : rows) {
    SceneObject& object = runtime.CreateObject(row.name);
    object.SetPosition({0, 0, 5});
    auto& renderer = object.AddComponent<MeshRenderer>();
    if (row.mesh) renderer.mesh = box;
    if (row.material) renderer.sharedMaterial = material;
    renderer.SetEnabled(row.enabled);
    object.SetActive(row.active);
  }
  DrawList list;
  list.Gather(runtime);
  ASSERT_EQ(list.Items().size(), 1u);
  EXPECT_EQ(list.Items()[0].world[3], Vec4(0, 0, 5, 1));
  EXPECT_EQ(list.Items()[0].bounds.Center(), Vec3(0, 0, 5));
}

TEST(DrawList, CameraPassGroupsEqualDrawsAndPutsBlendedOnesLastFarToNear) {
  const MeshRef pin = meshes::Pin();
  const MeshRef peg = meshes::Peg();
  const MaterialRef red = Colored(Color(1, 0, 0));
  const MaterialRef blue = Colored(Color(0, 0, 1));
  const MaterialRef glass = Colored(Color(1, 1, 1, 0.5f));
  DrawList list;
  // Interleaved on purpose: a naive order would change material or mesh on every draw.
  list.Add(Item(pin, red, {0, 0, 10}));         // 0
  list.Add(Item(pin, blue, {1, 0, 10}));        // 1
  list.Add(Item(peg, glass, {0, 0, 5}));        // 2: near
  list.Add(Item(pin, red, {2, 0, 10}));         // 3
  list.Add(Item(peg, red, {3, 0, 10}));         // 4
  list.Add(Item(pin, blue, {4, 0, 10}));        // 5
  list.Add(Item(peg, glass, {0, 0, 20}));       // 6: far
  list.Add(Item(pin, red, {0, 1, 10}, false));  // 7: same mesh and material, no shadows received
  list.PrepareView(LookingAlongZ(), Vec3(0.0f));

  std::vector<std::vector<std::size_t>> batches;
  for (const DrawBatch& batch : list.ViewBatches())
    batches.emplace_back(list.ViewOrder().begin() + static_cast<long>(batch.first),
                         list.ViewOrder().begin() + static_cast<long>(batch.first + batch.count));
  // Opaque runs (in some order), then the blended ones one by one, far to near.
  ASSERT_EQ(batches.size(), 6u);
  std::vector<std::vector<std::size_t>> opaque(batches.begin(), batches.begin() + 4);
  std::sort(opaque.begin(), opaque.end());
  const std::vector<std::vector<std::size_t>> expected = {{0, 3}, {1, 5}, {4}, {7}};
  EXPECT_EQ(opaque, expected);
  EXPECT_EQ(batches[4], std::vector<std::size_t>{6});
  EXPECT_EQ(batches[5], std::vector<std::size_t>{2});
  // Within the opaque part, each material's draws are next to each other.
  std::vector<std::uint64_t> materials;
  for (std::size_t i = 0; i < 4; ++i) materials.push_back(list.Items()[batches[i][0]].material->Id());
  EXPECT_TRUE(std::is_sorted(materials.begin(), materials.end()));
}

TEST(DrawList, CameraPassLeavesOutWhatItCannotSee) {
  const MeshRef box = meshes::Box();
  const MaterialRef material = Colored(Color::White());
  DrawList list;
  list.Add(Item(box, material, {0, 0, 10}));     // ahead
  list.Add(Item(box, material, {0, 0, -10}));    // behind
  list.Add(Item(box, material, {40, 0, 10}));    // far to the side
  list.Add(Item(box, material, {0, 0, 200}));    // past the far plane
  list.Add(Item(box, material, {6.2f, 0, 10}));  // only its edge inside
  list.PrepareView(LookingAlongZ(), Vec3(0.0f));
  std::vector<std::size_t> seen = list.ViewOrder();
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::size_t>{0, 4}));
}

TEST(DrawList, ShadowCastersGroupByMeshAndLeaveOutNonCasters) {
  const MeshRef pin = meshes::Pin();
  const MeshRef board = meshes::Board({});
  DrawList list;
  list.Add(Item(pin, Colored(Color(1, 0, 0)), {0, 0, 0}));
  list.Add(Item(board, Colored(Color::White()), {0, 0, 0}, true, true));
  list.Add(Item(pin, Colored(Color(0, 1, 0)), {1, 0, 0}));
  list.Add(Item(pin, Colored(Color(0, 0, 1)), {2, 0, 0}, true, false));  // switched off
  list.Add(Item(pin, Colored(Color(1, 1, 1, 0.3f)), {3, 0, 0}));         // blended: no shadow
  list.PrepareShadowCasters();
  ASSERT_EQ(list.CasterBatches().size(), 2u);
  std::vector<std::size_t> counts;
  for (const DrawBatch& batch : list.CasterBatches()) counts.push_back(batch.count);
  std::sort(counts.begin(), counts.end());
  EXPECT_EQ(counts, (std::vector<std::size_t>{1, 2}));
  EXPECT_EQ(list.CasterOrder().size(), 3u);
}

TEST(DrawList, ReceiverAndCasterBoundsFollowTheSwitches) {
  const MeshRef box = meshes::Box();
  const MaterialRef material = Colored(Color::White());
  DrawList list;
  list.Add(Item(box, material, {0, 0, 0}, true, false));
  list.Add(Item(box, material, {10, 0, 0}, false, true));
  EXPECT_EQ(list.ReceiverBounds().Center(), Vec3(0, 0, 0));
  EXPECT_EQ(list.CasterBounds().Center(), Vec3(10, 0, 0));
}

// A mesh with a coarser twin is gathered as the twin where it is seen smaller than the twin's size, as itself
// where it is seen larger, and always as itself without a view; the item's boxes are the drawn mesh's.
TEST(DrawList, GatherDrawsACoarserTwinWhereTheMeshLooksSmall) {
  auto fine = std::make_shared<Mesh>(*meshes::Sphere(0.5f, 24, 16));
  const MeshRef coarse = meshes::Sphere(0.4f, 6, 4);  // smaller on purpose: its box tells it apart
  fine->SetCoarser(coarse, 50.0f);
  Runtime runtime;
  SceneObject& object = runtime.CreateObject("ball");
  auto& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh = fine;
  renderer.sharedMaterial = Colored(Color::White());
  // Looking along +z through 60 degrees onto 400 x 400 px: a ball of 1 unit at distance d is about
  // 400 / (2 tan 30 d) = 346 / d px across.
  DrawList::View view{LookingAlongZ(), Vec2(400.0f)};
  struct Row {
    float distance;
    bool viewed;
    bool coarse;
  };
  const Row rows[] = {{20.0f, true, true}, {2.0f, true, false}, {20.0f, false, false}};
  for (const Row& row : rows) {
    object.SetPosition({0, 0, row.distance});
    DrawList list;
    list.Gather(runtime, row.viewed ? &view : nullptr);
    ASSERT_EQ(list.Items().size(), 1u);
    const DrawItem& item = list.Items()[0];
    EXPECT_EQ(item.mesh.get(), row.coarse ? coarse.get() : fine.get()) << row.distance << " " << row.viewed;
    const MeshRef& drawn = row.coarse ? coarse : MeshRef(fine);
    EXPECT_LT(glm::distance(item.bounds.Size(), drawn->Bounds().Size()), 1e-5f);
    EXPECT_LT(glm::distance(item.hull.corners[7], Vec3(item.world * Vec4(drawn->Bounds().max, 1.0f))), 1e-5f);
  }
}

}  // namespace
}  // namespace engine
