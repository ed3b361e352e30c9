// The three singleton bases: registration, scene search, auto-creation, the quitting flag and their exact
// log lines, driven through the frame loop.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/runtime.h"
#include "tests/utility/test_world.h"
#include "utility/singleton_auto_create.h"
#include "utility/singleton_no_auto_create.h"
#include "utility/singleton_pattern.h"

namespace {

namespace su = Tarvo::Utility;
namespace sp = Tarvo::Utility::SingletonPattern;
using engine::log::Level;
using game::test::LogRow;
using game::test::TestWorld;

// Each singleton base keeps its state in statics per T, so every case below has its own component
// class and its own registration.
class Placed : public engine::ComponentOf<Placed, su::SingletonNoAutoCreate<Placed>> {
 public:
  static constexpr std::string_view kTypeName = "Tests.Placed";
};

class Made : public engine::ComponentOf<Made, su::SingletonAutoCreate<Made>> {
 public:
  static constexpr std::string_view kTypeName = "Tests.Made";
  // Counts creation steps, to show that Instance() ran exactly one before it returned.
  int creations = 0;

 protected:
  // Must not read Made::Instance(): it runs inside that call, before the registration is made.
  void OnCreate() override { ++creations; }
};

class Found : public engine::ComponentOf<Found, sp::SingletonPattern<Found, sp::PreExisting>> {
 public:
  static constexpr std::string_view kTypeName = "Tests.Found";
};

class Built : public engine::ComponentOf<Built, sp::SingletonPattern<Built, sp::AutoCreate>> {
 public:
  static constexpr std::string_view kTypeName = "Tests.Built";
};

// Derives from the policy base but is neither PreExisting nor AutoCreate, to reach the pattern's
// answer to a policy it does not know.
class OtherPolicy : public sp::Types {};
class Ignored : public engine::ComponentOf<Ignored, sp::SingletonPattern<Ignored, OtherPolicy>> {
 public:
  static constexpr std::string_view kTypeName = "Tests.Ignored";
};

// Runs a hook in its creation step, to read an Instance before a singleton's own creation step ran.
class Reader : public engine::ComponentOf<Reader> {
 public:
  // May stay empty. The scenes below assign it after AddComponent returned, which works because
  // creation steps wait until the scene's builder is done.
  std::function<void()> onCreate;

 protected:
  void OnCreate() override {
    if (onCreate) onCreate();
  }
};

// The whole expected line, compared character by character; the two spaces in "before  trying"
// belong to it.
std::string NotInitialized(std::string_view type) {
  const std::string name(type);
  return "[Singleton] An instance of " + name +
         " is trying to be accessed, but it wasn't initialized first. Make sure to add an instance of " + name +
         " in the scene before  trying to access it.";
}
std::string AlreadyDestroyed(std::string_view type) {
  return "[Singleton] Instance '" + std::string(type) +
         "' already destroyed on application quit. Won't create again - returning null.";
}
const std::string kMoreThanOne =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the scene "
    "might fix it.";
// The name of the owning object follows, not the type name.
const std::string kUsing = "[Singleton] Using instance already created: ";

class SingletonTest : public testing::Test {
 protected:
  // Both resets matter. The destructor's body runs while _world still lives, and the components
  // destroyed with _world afterwards can set the quitting flag again; the reset here, after _world
  // was built, clears that for the next test.
  SingletonTest() { ResetAll(); }
  ~SingletonTest() override { ResetAll(); }
  static void ResetAll() {
    Placed::ResetForTesting();
    Made::ResetForTesting();
    Found::ResetForTesting();
    Built::ResetForTesting();
    Ignored::ResetForTesting();
  }
  template <class T>
  T& Place(const std::string& name) {
    // Outside a scene load the creation step runs within this call, so a Placed is registered when
    // it returns.
    return _world.Runtime().CreateObject(name).AddComponent<T>();
  }

  TestWorld _world;
};

TEST_F(SingletonTest, PlacedComponentRegistersItselfAndLogsNothing) {
  Placed& placed = Place<Placed>("Manager");
  // Empties the capture, so that the last check covers the two reads alone.
  _world.TakeLog();
  EXPECT_EQ(Placed::Instance(), &placed);
  EXPECT_EQ(Placed::Instance(), &placed);
  EXPECT_TRUE(_world.TakeLog().empty());
}

TEST_F(SingletonTest, ReadBeforeCreationFindsItByTheSceneSearch) {
  Placed* seen = nullptr;
  _world.Runtime().RegisterScene(0, "menu", [&](engine::Runtime& runtime) {
    // Early comes before Manager, so its creation step reads Instance() while Manager exists but
    // has not registered itself.
    runtime.CreateObject("Early").AddComponent<Reader>().onCreate = [&] { seen = Placed::Instance(); };
    runtime.CreateObject("Manager").AddComponent<Placed>();
  });
  _world.Runtime().LoadScene(0);
  _world.Step();
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->Owner().Name(), "Manager");
  EXPECT_EQ(Placed::Instance(), seen);  // its own creation step kept it registered
  // A single row: the search logged it, and the read after the load found a live registration.
  EXPECT_EQ(_world.TakeLog(), (std::vector<LogRow>{{Level::Info, kUsing + "Manager"}}));
}

TEST_F(SingletonTest, SceneWithoutTheComponentGivesNullAndTellsEveryRead) {
  EXPECT_EQ(Placed::Instance(), nullptr);
  EXPECT_EQ(Placed::Instance(), nullptr);
  // One row for each read: a failed search is not remembered, so the next read searches and logs
  // again.
  const LogRow row{Level::Info, NotInitialized("Tests.Placed")};
  EXPECT_EQ(_world.TakeLog(), (std::vector<LogRow>{row, row}));
}

TEST_F(SingletonTest, SecondComponentIsRemovedAtTheEndOfTheFrame) {
  Placed& first = Place<Placed>("First");
  // Held by a Ref, since the component is gone after the step and a plain reference could not be
  // asked whether it is live.
  engine::Ref<Placed> second(Place<Placed>("Second"));
  EXPECT_EQ(Placed::Instance(), &first);
  ASSERT_TRUE(second.IsLive());  // still there within the frame, marked for removal
  EXPECT_TRUE(second->Owner().IsMarkedForRemoval());
  _world.Step();
  EXPECT_FALSE(second.IsLive());
  EXPECT_EQ(_world.Runtime().FindObject("Second"), nullptr);
  // Drops what the removal logged, so that the rows below come from the two reads.
  _world.TakeLog();

  // The removed one's destruction step set the flag and cleared the registration: the next read finds the
  // first again by the scene search, and the one after that sees a live registration with the flag set.
  EXPECT_EQ(Placed::Instance(), &first);
  EXPECT_EQ(Placed::Instance(), nullptr);
  EXPECT_EQ(_world.TakeLog(),
            (std::vector<LogRow>{{Level::Info, kUsing + "First"}, {Level::Warning, AlreadyDestroyed("Tests.Placed")}}));
}

TEST_F(SingletonTest, SeveralPlacedAndNoneRegisteredTakesTheFirstWithAnError) {
  Placed* seen = nullptr;
  _world.Runtime().RegisterScene(0, "menu", [&](engine::Runtime& runtime) {
    // Reads before A or B ran a creation step, so the search meets two candidates with neither
    // registered.
    runtime.CreateObject("Early").AddComponent<Reader>().onCreate = [&] { seen = Placed::Instance(); };
    runtime.CreateObject("A").AddComponent<Placed>();
    runtime.CreateObject("B").AddComponent<Placed>();
  });
  _world.Runtime().LoadScene(0);
  _world.Step();
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->Owner().Name(), "A");
  EXPECT_EQ(_world.Runtime().FindObject("B"), nullptr);  // B's creation step found A registered
  std::vector<LogRow> log = _world.TakeLog();
  ASSERT_FALSE(log.empty());
  // Only the first row is fixed; B's removal may add others after it.
  EXPECT_EQ(log.front(), (LogRow{Level::Error, kMoreThanOne}));
}

TEST_F(SingletonTest, SceneChangeHandsOverToTheNextScenesComponent) {
  // The builders run later, at LoadScene, so they capture scene by value; a reference would
  // outlive the loop variable.
  for (int scene : {0, 1})
    _world.Runtime().RegisterScene(scene, "scene" + std::to_string(scene), [scene](engine::Runtime& runtime) {
      runtime.CreateObject("Manager" + std::to_string(scene)).AddComponent<Placed>();
    });
  _world.Runtime().LoadScene(0);
  _world.Step();
  ASSERT_NE(Placed::Instance(), nullptr);
  EXPECT_EQ(Placed::Instance()->Owner().Name(), "Manager0");
  _world.Runtime().LoadScene(1);
  _world.Step();
  ASSERT_NE(Placed::Instance(), nullptr);
  EXPECT_EQ(Placed::Instance()->Owner().Name(), "Manager1");
  // An empty log shows that Manager1 registered in its own creation step: a scene search would
  // have logged a line.
  EXPECT_TRUE(_world.TakeLog().empty());
}

TEST_F(SingletonTest, AutoCreateMakesItsOwnObjectOnce) {
  Made* made = Made::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Owner().Name(), "Singleton - Tests.Made");
  EXPECT_EQ(made->creations, 1);  // its creation step ran inside the read
  EXPECT_EQ(Made::Instance(), made);
  EXPECT_TRUE(_world.TakeLog().empty());

  // The destruction step sets the quitting flag and clears the registration; the next read returns
  // at the flag, before the lock and without a log line.
  _world.Runtime().Destroy(made->Owner());
  _world.Step();
  EXPECT_EQ(Made::Instance(), nullptr);  // no creation step clears the flag again
  EXPECT_TRUE(_world.TakeLog().empty());
}

TEST_F(SingletonTest, AutoCreateReplacesPlacedComponents) {
  // Refs again: the read itself deletes both components, with no frame step in between.
  engine::Ref<Made> a(Place<Made>("A"));
  engine::Ref<Made> b(Place<Made>("B"));
  Made* made = Made::Instance();
  // Removing A and B runs their destruction steps, which set the quitting flag; Instance() tests
  // it only on entry, so this read still returns the new component.
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(a.IsLive());
  EXPECT_FALSE(b.IsLive());
  EXPECT_NE(_world.Runtime().FindObject("A"), nullptr);  // only the components went
  EXPECT_EQ(made->Owner().Name(), "Singleton - Tests.Made");
  EXPECT_EQ(_world.TakeLog(),
            (std::vector<LogRow>{{Level::Error,
                                  "[Singleton] Something went really wrong  - there are Objects of Tests.Made! 2 "
                                  "Object(s) will now be deleted! Then a new one will be created."}}));
}

TEST_F(SingletonTest, PatternFollowsItsPolicy) {
  // The same text as for Placed with a suffix, and a Warning where Placed logs Info.
  EXPECT_EQ(Found::Instance(), nullptr);
  EXPECT_EQ(_world.TakeLog(),
            (std::vector<LogRow>{{Level::Warning, NotInitialized("Tests.Found") + " Or change the Pattern Type!"}}));

  // Placing a Found registers nothing; the first read finds it by search and logs, the second uses
  // the registration.
  Found& found = Place<Found>("Finder");
  EXPECT_EQ(Found::Instance(), &found);
  EXPECT_EQ(Found::Instance(), &found);  // registered now: one line only
  EXPECT_EQ(_world.TakeLog(), (std::vector<LogRow>{{Level::Info, kUsing + "Finder"}}));

  Built* built = Built::Instance();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->Owner().Name(), "Singleton - Tests.Built");

  Place<Ignored>("Unused");
  EXPECT_EQ(Ignored::Instance(), nullptr);  // an unknown policy registers nothing
  EXPECT_TRUE(_world.TakeLog().empty());
}

TEST_F(SingletonTest, PatternQuittingFlagWarnsWhileARegistrationIsLive) {
  Found& first = Place<Found>("First");
  // Stays in the scene, unlike a second Placed: no creation step is there to remove it.
  Found& second = Place<Found>("Second");
  EXPECT_EQ(Found::Instance(), &first);  // the pattern has no creation step: the read registers
  EXPECT_EQ(_world.TakeLog(), (std::vector<LogRow>{{Level::Error, kMoreThanOne}}));
  // Second was never the registered one, yet its destruction step clears the shared registration
  // and sets the flag.
  _world.Runtime().Destroy(second);
  _world.Step();
  EXPECT_EQ(Found::Instance(), &first);  // the registration was cleared: found again
  // Now a registration is live while the flag is set, and this pair gives the warning and null.
  EXPECT_EQ(Found::Instance(), nullptr);
  EXPECT_EQ(_world.TakeLog(),
            (std::vector<LogRow>{{Level::Info, kUsing + "First"}, {Level::Warning, AlreadyDestroyed("Tests.Found")}}));
}

TEST_F(SingletonTest, LockIsReentrantForTheThreadHoldingIt) {
  // A log sink runs inside Instance(), while the lock is held; reading Instance() again there must not block.
  int nested = 0;
  const int sink = engine::log::AddSink([&](Level, std::string_view text) {
    // The nested read logs the same line and comes back into this sink. Counting before that read
    // ends the recursion after one level.
    if (nested == 0 && text.starts_with("[Singleton] An instance of")) {
      ++nested;
      EXPECT_EQ(Placed::Instance(), nullptr);
    }
  });
  EXPECT_EQ(Placed::Instance(), nullptr);
  // The sink holds a reference to nested, so it has to go before the test returns.
  engine::log::RemoveSink(sink);
  // Proves that the nested read took place; without it the test would also pass if the sink never
  // matched the line.
  EXPECT_EQ(nested, 1);
}

}  // namespace
