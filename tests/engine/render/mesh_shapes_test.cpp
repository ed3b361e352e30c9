// The procedural shapes: sound triangle data, outward faces, tight bounds, and closed surfaces where a
// shape promises one (a hole in a pin or a flipped face shows up as a shadow leak or a missing face).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <tuple>

#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_shapes.h"

namespace engine {
namespace {

// A row pairs a shape's name with a function that builds it and a flag for a watertight surface.
// Shapes() is the one list of rows: all of them run through the MeshShapeTest checks, and
// ClosedShapes() picks the flagged ones for the edge check as well. Each test calls make itself,
// so listing a shape builds no mesh. The plain tests further down check sizes and features
// particular to one shape, then Mesh and MeshBounds themselves.
struct ShapeCase {
  std::string name;
  std::function<MeshRef()> make;
  bool closed;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing parameter
// instead of the struct's raw bytes.
void PrintTo(const ShapeCase& shape, std::ostream* out) {
  *out << shape.name;
}

// The holes differ in radius and in both coordinates, so mixing up x and z or the two holes would
// show in the test that looks for their centres.
BoardShape SmallBoard() {
  BoardShape shape;
  shape.width = 4.0f;
  shape.length = 6.0f;
  shape.holes = {{{-1.0f, 0.0f}, 0.25f}, {{1.0f, 2.0f}, 0.1f}};
  return shape;
}

// Holes stay at their default. The BoardPlate row expects a closed surface and the board test an
// untinted one, so both rely on that default having none.
BoardShape Plate(float width, float length, float bevel) {
  BoardShape shape;
  shape.width = width;
  shape.length = length;
  shape.bevel = bevel;
  return shape;
}

// With an odd segment count, no corner of a ring lies opposite another, unlike in an even one.
PinShape ThinPin() {
  PinShape shape;
  shape.height = 2.0f;
  shape.bodyRadius = 0.1f;
  shape.neckRadius = 0.05f;
  shape.headRadius = 0.3f;
  shape.segments = 7;
  return shape;
}

// The edge case of a cover without a wall: wall faces built at height 0 would have no area and
// fail the triangle check.
CoverShape FlatCover() {
  CoverShape shape;
  shape.width = 2.0f;
  shape.depth = 1.0f;
  shape.height = 0.5f;
  shape.wallHeight = 0.0f;
  return shape;
}

// Names end up in the test names, so they must be unique and hold only letters, digits and
// underscores. PinCoarse needs the default pin to have a twin, since the tests dereference
// whatever make returns.
std::vector<ShapeCase> Shapes() {
  return {
      {"Pin", [] { return meshes::Pin(); }, true},
      {"PinThin", [] { return meshes::Pin(ThinPin()); }, true},
      {"PinCoarse", [] { return meshes::Pin()->Coarser(); }, true},
      {"Peg", [] { return meshes::Peg(); }, true},
      {"Cover", [] { return meshes::Cover(); }, true},
      {"CoverNoWall", [] { return meshes::Cover(FlatCover()); }, true},
      {"Box",
       [] {
         return meshes::Box({1.0f, 2.0f, 3.0f});
       },
       true},
      {"Sphere", [] { return meshes::Sphere(0.7f, 12, 8); }, true},
      {"Cylinder", [] { return meshes::Cylinder(0.5f, 2.0f, 10); }, true},
      {"Board", [] { return meshes::Board(SmallBoard()); }, false},  // the hole dishes are open discs
      {"BoardPlate", [] { return meshes::Board(Plate(3.0f, 5.0f, 0.2f)); }, true},
      {"Quad",
       [] {
         return meshes::Quad({2.0f, 1.0f});
       },
       false},
  };
}

class MeshShapeTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapeTest, TrianglesAreSoundAndNormalsUnitLength) {
  const MeshRef mesh = GetParam().make();
  // Without this, an empty mesh would pass the loops below, which would have nothing to look at.
  ASSERT_FALSE(mesh->IsEmpty());
  EXPECT_EQ(mesh->Indices().size() % 3, 0u);
  // Fatal on purpose: the loop below uses these indices to read vertices, and one out of range
  // would be undefined behaviour.
  for (std::uint32_t index : mesh->Indices()) ASSERT_LT(index, mesh->Vertices().size());
  for (const Vertex& vertex : mesh->Vertices()) EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
  int degenerate = 0;
  for (std::size_t i = 0; i < mesh->Indices().size(); i += 3) {
    const Vec3 a = mesh->Vertices()[mesh->Indices()[i]].position;
    const Vec3 b = mesh->Vertices()[mesh->Indices()[i + 1]].position;
    const Vec3 c = mesh->Vertices()[mesh->Indices()[i + 2]].position;
    // The cross product's length is twice the triangle's area, so this counts areas below 5e-10.
    if (glm::length(glm::cross(b - a, c - a)) < 1e-9f) ++degenerate;
  }
  EXPECT_EQ(degenerate, 0) << "zero-area triangles";
}

TEST_P(MeshShapeTest, FacesTurnTheWayTheirNormalsPoint) {
  // Counter-clockwise winding (right-hand rule) must agree with the vertex normals, or the renderer's
  // back-face culling drops the face.
  const MeshRef mesh = GetParam().make();
  int against = 0;
  for (std::size_t i = 0; i < mesh->Indices().size(); i += 3) {
    const Vertex& a = mesh->Vertices()[mesh->Indices()[i]];
    const Vertex& b = mesh->Vertices()[mesh->Indices()[i + 1]];
    const Vertex& c = mesh->Vertices()[mesh->Indices()[i + 2]];
    const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    // Summing the three normals evens out smooth shading, where a single one may lean away from
    // the face. For (0,0,0), (1,0,0), (0,1,0) the cross product is (0,0,1); with normals of
    // (0,0,-1) the dot product is -3 and the face counts. Zero counts too, so a degenerate
    // triangle also fails here.
    if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f) ++against;
  }
  EXPECT_EQ(against, 0);
}

TEST_P(MeshShapeTest, BoundsHoldEveryVertexAndTouchEachSide) {
  const MeshRef mesh = GetParam().make();
  const MeshBounds& bounds = mesh->Bounds();
  ASSERT_FALSE(bounds.IsEmpty());
  // The start values lie far outside the shapes, so the first vertex replaces both.
  Vec3 low(1e9f);
  Vec3 high(-1e9f);
  for (const Vertex& vertex : mesh->Vertices()) {
    EXPECT_TRUE(bounds.Contains(vertex.position));
    low = glm::min(low, vertex.position);
    high = glm::max(high, vertex.position);
  }
  // Compared exactly: the bounds must be the vertices' own extremes, without padding or rounding.
  EXPECT_EQ(low, bounds.min);
  EXPECT_EQ(high, bounds.max);
}

// Being a suite of its own, it runs only the edge test below; the tests of MeshShapeTest are not
// repeated for it.
class ClosedShapeTest : public MeshShapeTest {};

TEST_P(ClosedShapeTest, HasNoOpenEdges) {
  // Weld vertices by position; in a closed surface every edge is used once in each direction.
  const MeshRef mesh = GetParam().make();
  std::map<std::tuple<long, long, long>, int> welded;
  std::vector<int> ids;
  for (const Vertex& vertex : mesh->Vertices()) {
    // Positions snap to a grid of 1/10000 unit, so 0.25 becomes 2500. Faces that meet at a hard
    // edge keep separate vertices with different normals; unwelded, their shared edge would look
    // open.
    const auto key = std::make_tuple(std::lround(vertex.position.x * 1e4f), std::lround(vertex.position.y * 1e4f),
                                     std::lround(vertex.position.z * 1e4f));
    // A new position gets the map's size before insertion as its number, and a known one keeps its
    // first. Positions A, B, A give 0, 1, 0.
    ids.push_back(welded.emplace(key, static_cast<int>(welded.size())).first->second);
  }
  std::map<std::pair<int, int>, int> edges;
  for (std::size_t i = 0; i < mesh->Indices().size(); i += 3) {
    for (std::size_t k = 0; k < 3; ++k) {
      const int from = ids[mesh->Indices()[i + k]];
      // The modulo leads the third corner back to the first, closing the triangle.
      const int to = ids[mesh->Indices()[i + (k + 1) % 3]];
      ++edges[{from, to}];
    }
  }
  int open = 0;
  for (const auto& [edge, count] : edges) {
    const auto back = edges.find({edge.second, edge.first});
    // Triangles 0,1,2 and 2,1,3 share an edge as 1→2 and 2→1, which is a match. Were the second
    // turned to 1,2,3, 1→2 would count twice with no way back, so a flipped face is caught as well
    // as a hole.
    if (count != 1 || back == edges.end() || back->second != 1) ++open;
  }
  EXPECT_EQ(open, 0) << "edges without exactly one opposite partner";
}

std::string CaseName(const testing::TestParamInfo<ShapeCase>& param) {
  return param.param.name;
}

std::vector<ShapeCase> ClosedShapes() {
  std::vector<ShapeCase> closed;
  for (ShapeCase& shape : Shapes())
    if (shape.closed) closed.push_back(std::move(shape));
  return closed;
}

INSTANTIATE_TEST_SUITE_P(Shapes, MeshShapeTest, testing::ValuesIn(Shapes()), CaseName);
INSTANTIATE_TEST_SUITE_P(Shapes, ClosedShapeTest, testing::ValuesIn(ClosedShapes()), CaseName);

TEST(MeshShapes, PinStandsOnTheGroundAndKeepsItsSize) {
  PinShape shape;
  shape.height = 1.2f;
  shape.headRadius = 0.3f;
  const MeshBounds bounds = meshes::Pin(shape)->Bounds();
  EXPECT_NEAR(bounds.min.y, 0.0f, 1e-5f);
  EXPECT_NEAR(bounds.max.y, 1.2f, 1e-5f);
  EXPECT_NEAR(bounds.max.x, 0.3f, 1e-3f);  // the head is the widest part
  // Around the axis the head is a polygon: as wide as the ball across its corners, a little less between.
  const float between = 0.3f * std::cos(std::numbers::pi_v<float> / static_cast<float>(shape.segments));
  // With seven segments, for example, between would be 0.3 * cos(pi / 7) = 0.270. The range allows
  // for either a corner or a flat side facing -z.
  EXPECT_GE(-bounds.min.z, between * 0.99f);
  EXPECT_LE(-bounds.min.z, 0.3f + 1e-4f);
}

TEST(MeshShapes, APinsCoarserTwinHasFewerTrianglesInTheSameBox) {
  const MeshRef pin = meshes::Pin();
  ASSERT_TRUE(pin->Coarser());
  EXPECT_GT(pin->CoarserBelowPixels(), 0.0f);
  EXPECT_FALSE(pin->Coarser()->Coarser()) << "the twin has no twin of its own";
  // At most 60 percent of the triangles, kept in whole numbers: a pin of 1000 allows a twin of
  // 600.
  EXPECT_LE(pin->Coarser()->TriangleCount() * 10, pin->TriangleCount() * 6);
  // Drawn in its place, it covers what the pin covers: nearly the same box, nowhere beyond the pin's.
  const MeshBounds& fine = pin->Bounds();
  const MeshBounds& coarse = pin->Coarser()->Bounds();
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(coarse.min[axis], fine.min[axis], 1e-3f) << axis;
    EXPECT_NEAR(coarse.max[axis], fine.max[axis], 1e-3f) << axis;
    // The tolerance is one-sided: the twin may fall short of the pin's box by up to 1e-3 but reach
    // past it only by rounding error.
    EXPECT_GE(coarse.min[axis], fine.min[axis] - 1e-6f) << axis;
    EXPECT_LE(coarse.max[axis], fine.max[axis] + 1e-6f) << axis;
  }
  PinShape none;
  // A threshold of zero turns the twin off.
  none.coarserBelowPixels = 0.0f;
  EXPECT_FALSE(meshes::Pin(none)->Coarser());
}

TEST(MeshShapes, BoardTopIsAtZeroAndHolesAreDarkDishesOnIt) {
  const BoardShape shape = SmallBoard();
  const MeshRef board = meshes::Board(shape);
  EXPECT_NEAR(board->Bounds().min.y, -shape.thickness, 1e-6f);
  EXPECT_NEAR(board->Bounds().max.y, 0.002f, 1e-6f);  // the dishes sit just above the top face
  EXPECT_NEAR(board->Bounds().Size().x, shape.width, 1e-5f);
  EXPECT_NEAR(board->Bounds().Size().z, shape.length, 1e-5f);
  // Each hole's centre is a dark vertex; the plate itself stays untinted.
  for (const BoardHole& hole : shape.holes) {
    bool darkCentre = false;
    for (const Vertex& vertex : board->Vertices())
      if (glm::distance(Vec2(vertex.position.x, vertex.position.z), hole.center) < 1e-5f && vertex.color.r < 0.5f)
        darkCentre = true;
    EXPECT_TRUE(darkCentre) << "hole at " << hole.center.x << ", " << hole.center.y;
  }
  const MeshRef plain = meshes::Board(Plate(4.0f, 6.0f, 0.08f));
  for (const Vertex& vertex : plain->Vertices()) EXPECT_EQ(vertex.color, Vec4(1.0f));
}

TEST(MeshShapes, QuadFacesTheDefaultCamera) {
  const MeshRef quad = meshes::Quad({2.0f, 4.0f});
  // An unrotated camera looks along +z, so a face must point to -z to be seen.
  for (const Vertex& vertex : quad->Vertices()) EXPECT_EQ(vertex.normal, Vec3(0, 0, -1));
  EXPECT_EQ(quad->Bounds().Size(), Vec3(2.0f, 4.0f, 0.0f));
}

TEST(Mesh, SetDataBumpsTheRevisionAndCopiesAreNewMeshes) {
  Mesh mesh("Tri");
  const auto first = mesh.Revision();
  mesh.SetData({{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}}, {0, 1, 2});
  EXPECT_GT(mesh.Revision(), first);
  // No single vertex lies at (1, 1, 0): x comes from the second and y from the third, so the
  // bounds must work per axis.
  EXPECT_EQ(mesh.Bounds().max, Vec3(1, 1, 0));
  const Mesh copy(mesh);
  EXPECT_NE(copy.Id(), mesh.Id());
  EXPECT_EQ(copy.Vertices().size(), 3u);
}

TEST(MeshBoundsTest, TransformedBoxHoldsTheRotatedCorners) {
  const MeshBounds box{{-1, -1, -1}, {1, 1, 1}};
  const Mat4 turn = glm::mat4_cast(AngleAxis(45.0f, {0, 1, 0}));
  const MeshBounds turned = box.Transformed(turn);
  // Turning the box 45 degrees about y swings a corner at distance sqrt(1 + 1) = 1.414 onto the x
  // axis, while heights stay as they were.
  EXPECT_NEAR(turned.max.x, std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(turned.max.y, 1.0f, 1e-5f);
  // An empty box must stay empty, not turn into a real box around its transformed corners.
  EXPECT_TRUE(MeshBounds{}.Transformed(turn).IsEmpty());
}

}  // namespace
}  // namespace engine
