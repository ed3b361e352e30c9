// The menu backdrop driven frame by frame: where the pool starts, how each pin falls, wraps and spins, and that the
// pool never changes after the first frame.
#include "board/pin_spawner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/random.h"
#include "engine/core/runtime.h"

namespace {

// A spawner with a pin template (a root with one child, to show whole trees are copied), built as a scene.
class Backdrop {
 public:
  explicit Backdrop(int poolSize, engine::Vec3 spawnerPosition = engine::Vec3(0.0f), float templateScale = 1.0f) {
    _pin = engine::MakeTemplate("Pin");
    _pin->Root().SetLocalScale(engine::Vec3(templateScale));
    _pin->AddChild(_pin->Root(), "Head");
    _runtime.RegisterScene(0, "Backdrop", [this, poolSize, spawnerPosition](engine::Runtime& runtime) {
      engine::SceneObject& object = runtime.CreateObject("PinSpawner");
      object.SetPosition(spawnerPosition);
      _spawner = &object.AddComponent<PinSpawner>();
      _spawner->pinPrefab = _pin;
      _spawner->poolSize = poolSize;
    });
    _runtime.LoadScene(0);
    _runtime.Step(0.0);  // the first frame makes the pool; a zero step moves nothing
  }

  engine::Runtime& Runtime() { return _runtime; }
  PinSpawner& Spawner() { return *_spawner; }
  engine::SceneObject& Pin(std::size_t i) { return *_spawner->Pool().at(i).Get(); }

 private:
  engine::Runtime _runtime;
  engine::TemplateRef _pin;
  PinSpawner* _spawner = nullptr;
};

TEST(PinSpawnerTest, FirstFrameFillsADiscAroundTheSpawnerWithChildCopiesOfThePin) {
  engine::random::Seed(7);
  const engine::Vec3 origin(3.0f, 40.0f, 5.0f);
  Backdrop backdrop(2000, origin, 0.5f);
  engine::SceneObject& spawner = backdrop.Spawner().Owner();
  ASSERT_EQ(backdrop.Spawner().Pool().size(), 2000u);
  ASSERT_EQ(spawner.ChildCount(), 2000);

  double radiusSquaredSum = 0.0;
  double scaleSum = 0.0;
  float smallest = 100.0f;
  float largest = 0.0f;
  for (std::size_t i = 0; i < 2000; ++i) {
    engine::SceneObject& pin = backdrop.Pin(i);
    EXPECT_EQ(pin.Parent(), &spawner);
    EXPECT_EQ(pin.Name(), "Pin");
    EXPECT_EQ(pin.ChildCount(), 1);
    const engine::Vec3 offset = pin.Position() - origin;
    EXPECT_FLOAT_EQ(offset.z, 0.0f);
    EXPECT_LE(std::hypot(offset.x, offset.y), PinSpawner::kStartRadius + 1e-4f);
    radiusSquaredSum += static_cast<double>(offset.x * offset.x + offset.y * offset.y);
    const engine::Vec3 scale = pin.LocalScale();
    EXPECT_FLOAT_EQ(scale.x, scale.y);
    EXPECT_FLOAT_EQ(scale.y, scale.z);
    const float factor = scale.x / 0.5f;  // the template's own scale times the random factor
    smallest = std::min(smallest, factor);
    largest = std::max(largest, factor);
    scaleSum += static_cast<double>(factor);
  }
  // Uniform in a disc of radius R: the mean squared distance is R²/2. Points in a square, or a uniform radius,
  // land far from it (2R²/3 and R²/3).
  EXPECT_NEAR(radiusSquaredSum / 2000.0, 50.0, 2.5);
  EXPECT_GE(smallest, PinSpawner::kMinScale);
  EXPECT_LE(largest, PinSpawner::kMaxScale);
  EXPECT_NEAR(scaleSum / 2000.0, 3.0, 0.1);
  EXPECT_LT(smallest, 1.1f);
  EXPECT_GT(largest, 4.9f);
}

// One pin placed at a start height, then one frame of the given length.
struct FallCase {
  const char* what;
  float spawnerY;
  float startY;  // world height before the frame
  double step;   // seconds
  float endY;    // world height after it
};

class PinSpawnerFallTest : public ::testing::TestWithParam<FallCase> {};

TEST_P(PinSpawnerFallTest, FallsFourUnitsASecondAndWrapsBelowMinusTwelve) {
  const FallCase& c = GetParam();
  Backdrop backdrop(1, engine::Vec3(0.0f, c.spawnerY, 0.0f));
  engine::SceneObject& pin = backdrop.Pin(0);
  pin.SetPosition({1.5f, c.startY, -2.0f});
  backdrop.Runtime().Step(c.step);
  EXPECT_FLOAT_EQ(pin.Position().y, c.endY) << c.what;
  EXPECT_FLOAT_EQ(pin.Position().x, 1.5f) << c.what;
  EXPECT_FLOAT_EQ(pin.Position().z, -2.0f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, PinSpawnerFallTest,
                         ::testing::Values(FallCase{"a plain fall", 0.0f, 5.0f, 0.25, 4.0f},
                                           FallCase{"exactly at -12 stays", 0.0f, -11.5f, 0.125, -12.0f},
                                           FallCase{"just below -12 is lifted by 24", 0.0f, -11.5f, 0.25, 11.5f},
                                           FallCase{"a long frame is lifted by 24 once", 0.0f, -11.0f, 1.0, 9.0f},
                                           FallCase{"the wrap height ignores a high spawner", 50.0f, 30.0f, 0.25,
                                                    29.0f},
                                           FallCase{"and a low one", -40.0f, -11.5f, 0.25, 11.5f}));

TEST(PinSpawnerTest, SpinsNinetyDegreesASecondAboutItsOwnDiagonal) {
  Backdrop backdrop(1);
  engine::SceneObject& pin = backdrop.Pin(0);
  const engine::Quat start = engine::EulerDegrees({30.0f, 60.0f, 10.0f});
  pin.SetLocalRotation(start);
  pin.SetPosition({0.0f, 5.0f, 0.0f});
  for (int i = 0; i < 30; ++i) backdrop.Runtime().Step(1.0 / 60.0);  // half a second

  const engine::Quat expected = start * engine::AngleAxis(45.0f, engine::Vec3(1.0f, 1.0f, 1.0f));
  EXPECT_NEAR(std::abs(glm::dot(pin.LocalRotation(), expected)), 1.0f, 1e-5f);
  // About its own axis: the local diagonal stays where the start rotation put it.
  const engine::Vec3 diagonal = glm::normalize(engine::Vec3(1.0f, 1.0f, 1.0f));
  const engine::Vec3 before = start * diagonal;
  const engine::Vec3 after = pin.LocalRotation() * diagonal;
  EXPECT_NEAR(glm::distance(before, after), 0.0f, 1e-5f);
}

TEST(PinSpawnerTest, PinsCycleBetweenMinusAndPlusTwelveInTheirOwnLinesAndThePoolNeverChanges) {
  engine::random::Seed(11);
  Backdrop backdrop(16);
  std::vector<engine::Vec2> lines;
  for (std::size_t i = 0; i < 16; ++i) lines.push_back({backdrop.Pin(i).Position().x, backdrop.Pin(i).Position().z});
  std::vector<int> wraps(16, 0);
  std::vector<float> last(16);
  for (std::size_t i = 0; i < 16; ++i) last[i] = backdrop.Pin(i).Position().y;

  for (int frame = 0; frame < 60 * 20; ++frame) {  // 20 s: each pin wraps three or four times
    backdrop.Runtime().Step(1.0 / 60.0);
    ASSERT_EQ(backdrop.Spawner().Owner().ChildCount(), 16);
    for (std::size_t i = 0; i < 16; ++i) {
      const engine::Vec3 p = backdrop.Pin(i).Position();
      ASSERT_GE(p.y, -12.0f);
      ASSERT_LE(p.y, 12.0f);
      ASSERT_FLOAT_EQ(p.x, lines[i].x);
      ASSERT_FLOAT_EQ(p.z, lines[i].y);
      if (p.y > last[i]) ++wraps[i];
      last[i] = p.y;
    }
  }
  for (int count : wraps) {
    EXPECT_GE(count, 3);
    EXPECT_LE(count, 4);
  }
}

TEST(PinSpawnerTest, AnEmptyPoolRunsWithoutPins) {
  Backdrop backdrop(0);
  for (int i = 0; i < 10; ++i) backdrop.Runtime().Step(1.0 / 60.0);
  EXPECT_TRUE(backdrop.Spawner().Pool().empty());
  EXPECT_EQ(backdrop.Spawner().Owner().ChildCount(), 0);
}

#if GTEST_HAS_DEATH_TEST  // death tests need a child process: desktop only
TEST(PinSpawnerDeathTest, AMissingTemplateOrANegativePoolNamesTheFix) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        engine::Runtime runtime;
        runtime.CreateObject("Spawner").AddComponent<PinSpawner>();
        runtime.Step(0.0);
      },
      "pinPrefab");
  EXPECT_DEATH(
      {
        engine::Runtime runtime;
        auto& spawner = runtime.CreateObject("Spawner").AddComponent<PinSpawner>();
        spawner.pinPrefab = engine::MakeTemplate("Pin");
        spawner.poolSize = -1;
        runtime.Step(0.0);
      },
      "poolSize");
}
#endif

}  // namespace
