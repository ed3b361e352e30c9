// The frame order and object lifecycle: which steps run, in which frame, in which order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "tests/engine/core/probe.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// One row of the table: a scene to build, how many frames to step it, and the journal that must
// come out.
struct LifecycleCase {
  std::string name;
  std::function<void(Runtime&, Journal&)> scene;  // builds scene 0
  int frames;
  Journal expected;                               // main steps, with "--" between frames
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes, so it has to stay in the same namespace as LifecycleCase.
void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }

// Steps the case's scene for its number of frames and returns the main steps, with "--" closing
// each frame. The journal is declared before the runtime because probes still write to it while
// the runtime is destroyed. Those last entries are not in the result, which is built before the
// locals go away.
Journal RunCase(const LifecycleCase& c) {
  Journal journal;
  Runtime runtime;
  runtime.RegisterScene(0, "Case", [&](Runtime& rt) { c.scene(rt, journal); });
  runtime.LoadScene(0);
  for (int frame = 0; frame < c.frames; ++frame) {
    runtime.Step(kStep);
    journal.push_back("--");
  }
  return MainSteps(journal);
}

// Adds an object with one Probe of the same name, whose journal entries then read "name:step". The
// probe is tied to the journal passed in, so the journal must outlive the runtime.
Probe& AddProbe(Runtime& rt, Journal& journal, const std::string& name, SceneObject* parent = nullptr) {
  return rt.CreateObject(name, parent).AddComponent<Probe>(name, journal);
}

class LifecycleTable : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleTable, StepsRunInFrameOrder) {
  EXPECT_THAT(RunCase(GetParam()), ElementsAreArray(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Runtime, LifecycleTable,
    ::testing::Values(
        LifecycleCase{"SceneCreatesAllBeforeAnyFirstFrame",
                      [](Runtime& rt, Journal& j) {
                        AddProbe(rt, j, "A");
                        AddProbe(rt, j, "B");
                      },
                      2,
                      {"A:create", "B:create", "A:first", "B:first", "A:frame", "B:frame", "--", "A:frame", "B:frame",
                       "--"}},
        LifecycleCase{"ObjectCreatedInFrameStepStartsNextFrame",
                      [](Runtime& rt, Journal& j) {
                        auto& a = AddProbe(rt, j, "A");
                        // The lambda is mutable so that made survives between calls; without it a
                        // new C would appear every frame. C's creation step runs at once, inside
                        // A's frame step, but its first-frame and frame steps wait for the next
                        // frame.
                        a.onFrame = [&rt, &j, made = false](Probe&) mutable {
                          if (made) return;
                          made = true;
                          AddProbe(rt, j, "C");
                        };
                      },
                      2,
                      {"A:create", "A:first", "A:frame", "C:create", "--", "C:first", "A:frame", "C:frame", "--"}},
        LifecycleCase{"RemovedInFirstFrameStepRunsUntilTheFlush",
                      [](Runtime& rt, Journal& j) {
                        auto& a = AddProbe(rt, j, "A");
                        auto& b = AddProbe(rt, j, "B");
                        // Destroy only marks B here, so B still gets its own first-frame and frame
                        // steps before the flush at the end of the frame.
                        a.onFirstFrame = [&rt, &b](Probe&) { rt.Destroy(b.Owner()); };
                      },
                      2,
                      {"A:create", "B:create", "A:first", "B:first", "A:frame", "B:frame", "B:destroy", "--", "A:frame",
                       "--"}},
        LifecycleCase{"RemovingAParentDestroysItsChildrenAtTheFlush",
                      [](Runtime& rt, Journal& j) {
                        auto& parent = AddProbe(rt, j, "P");
                        AddProbe(rt, j, "C", &parent.Owner());
                        // Only the parent is passed to Destroy. The child runs out the frame as
                        // well and is destroyed right after its parent, which leaves the second
                        // frame empty.
                        parent.onFirstFrame = [&rt](Probe& p) { rt.Destroy(p.Owner()); };
                      },
                      2,
                      {"P:create", "C:create", "P:first", "C:first", "P:frame", "C:frame", "P:destroy", "C:destroy", "--",
                       "--"}},
        LifecycleCase{"TemplateCopyRemovedInTheSameFrameNeverStarts",
                      [](Runtime& rt, Journal& j) {
                        auto pin = MakeTemplate("Pin");
                        // A component on a template logs no creation step; the single
                        // "Copy:create" expected below comes from Instantiate.
                        pin->Root().AddComponent<Probe>("Copy", j);
                        auto& a = AddProbe(rt, j, "A");
                        // Captures pin by value, since this runs after the scene builder has
                        // returned and its local is gone.
                        a.onFirstFrame = [&rt, pin](Probe&) {
                          SceneObject& copy = rt.Instantiate(*pin);
                          rt.Destroy(copy);
                        };
                      },
                      2,
                      {"A:create", "A:first", "Copy:create", "A:frame", "Copy:destroy", "--", "A:frame", "--"}},
        LifecycleCase{"InactiveObjectIsCreatedButStartsWhenActivated",
                      [](Runtime& rt, Journal& j) {
                        auto& hidden = AddProbe(rt, j, "H");
                        // The probe was added while its object was still active, so "H:create" is
                        // already logged; what waits for activation is the first-frame step.
                        hidden.Owner().SetActive(false);
                        auto& a = AddProbe(rt, j, "A");
                        a.onFrame = [&hidden, frame = 0](Probe&) mutable {
                          // Activation happens during frame 2, but H starts in frame 3, where it
                          // runs ahead of A because it was created first.
                          if (++frame == 2) hidden.Owner().SetActive(true);
                        };
                      },
                      3,
                      {"H:create", "A:create", "A:first", "A:frame", "--", "A:frame", "--", "H:first", "H:frame",
                       "A:frame", "--"}}),
    [](const ::testing::TestParamInfo<LifecycleCase>& caseInfo) { return caseInfo.param.name; });

TEST(Runtime, RemovedObjectKeepsItsPlaceUntilTheFlush) {
  Journal journal;
  Runtime runtime;
  SceneObject* row = nullptr;
  Ref<SceneObject> removed;
  runtime.RegisterScene(0, "Row", [&](Runtime& rt) {
    row = &rt.CreateObject("Row");
    for (int i = 0; i < 3; ++i) rt.CreateObject("Slot" + std::to_string(i), row);
  });
  runtime.LoadScene(0);
  runtime.Step(kStep);

  auto& checker = runtime.CreateObject("Checker").AddComponent<Probe>("K", journal);
  checker.onFrame = [&](Probe&) {
    // Makes the body run once: the Ref has Id 0 until the next line assigns it.
    if (removed.Id() != 0) return;
    removed = row->GetChild(1);
    runtime.Destroy(*row->GetChild(1));
    // Same frame: still a child at the same index, and reported as being removed.
    EXPECT_EQ(row->ChildCount(), 3);
    EXPECT_EQ(row->GetChild(1)->Name(), "Slot1");
    EXPECT_TRUE(row->GetChild(1)->IsMarkedForRemoval());
    EXPECT_FALSE(row->GetChild(2)->IsMarkedForRemoval());
    EXPECT_TRUE(removed.IsLive());
  };
  runtime.Step(kStep);
  EXPECT_FALSE(removed.IsLive());
  ASSERT_EQ(row->ChildCount(), 2);
  // Slot2 moves down from index 2 to 1 once the flush takes Slot1 out.
  EXPECT_EQ(row->GetChild(1)->Name(), "Slot2");
}

TEST(Runtime, ChildOfRemovedObjectReportsRemovalAndRefsDieTogether) {
  Runtime runtime;
  SceneObject& parent = runtime.CreateObject("Parent");
  SceneObject& child = runtime.CreateObject("Child", &parent);
  Ref<SceneObject> childRef(child);
  runtime.Destroy(parent);
  // The child was never passed to Destroy itself; it reports removal because its parent is marked.
  EXPECT_TRUE(child.IsMarkedForRemoval());
  EXPECT_TRUE(childRef.IsLive());
  runtime.Step(kStep);
  EXPECT_FALSE(childRef.IsLive());
}

TEST(Runtime, SceneLoadKeepsSurvivorsAndDestroysTheRest) {
  Journal journal;
  Runtime runtime;
  runtime.RegisterScene(0, "Menu", [&](Runtime& rt) {
    auto& keeper = AddProbe(rt, journal, "S");
    rt.DontDestroyOnLoad(keeper.Owner());
    AddProbe(rt, journal, "X");
  });
  runtime.RegisterScene(1, "Board", [&](Runtime& rt) { AddProbe(rt, journal, "Y"); });
  runtime.LoadScene(0);
  runtime.Step(kStep);
  // Drops the first scene's steps, so the journal checked below holds just the change of scene.
  journal.clear();
  runtime.LoadScene(1);
  EXPECT_TRUE(runtime.IsLoadPending());
  // The load is carried out inside this step: X goes, Y is created, and Y gets its first-frame and
  // frame steps in the same frame. S shows only a frame step, having had its first frame in the
  // previous scene.
  runtime.Step(kStep);
  EXPECT_THAT(MainSteps(journal), ElementsAre("X:destroy", "Y:create", "Y:first", "S:frame", "Y:frame"));
  EXPECT_EQ(runtime.ActiveScene(), 1);
  EXPECT_EQ(runtime.FindObjectsOfType<Probe>().size(), 2u);
}

TEST(Runtime, UnknownSceneIsLoggedAndTheCurrentSceneStays) {
  log::Capture capture;
  Journal journal;
  Runtime runtime;
  runtime.RegisterScene(0, "Menu", [&](Runtime& rt) { AddProbe(rt, journal, "M"); });
  runtime.LoadScene(0);
  runtime.Step(kStep);
  runtime.LoadScene(7);
  runtime.Step(kStep);
  EXPECT_EQ(runtime.ActiveScene(), 0);
  // The request and the step after it log one error between them, and the probe found below is the
  // menu's own.
  EXPECT_EQ(capture.Texts(log::Level::Error).size(), 1u);
  EXPECT_EQ(runtime.FindObjectsOfType<Probe>().size(), 1u);
}

TEST(Runtime, FindObjectsOfTypeListsLiveComponentsInCreationOrder) {
  Journal journal;
  Runtime runtime;
  auto& a = AddProbe(runtime, journal, "A");
  auto& b = AddProbe(runtime, journal, "B");
  auto& c = AddProbe(runtime, journal, "C");
  b.Owner().SetActive(false);
  // B is left out because its object is inactive; passing true, as on the next line, includes it.
  EXPECT_THAT(runtime.FindObjectsOfType<Probe>(), ElementsAre(&a, &c));
  EXPECT_THAT(runtime.FindObjectsOfType<Probe>(true), ElementsAre(&a, &b, &c));
  runtime.Destroy(a.Owner());
  EXPECT_EQ(runtime.FindObjectOfType<Probe>(), &a);  // still live until the flush
  runtime.Step(kStep);
  // A is gone after the flush and B is still inactive, so the first match is now C.
  EXPECT_EQ(runtime.FindObjectOfType<Probe>(), &c);
}

TEST(Runtime, ActivationSignalsFollowTheHierarchy) {
  Journal journal;
  Runtime runtime;
  auto& parent = AddProbe(runtime, journal, "P");
  auto& child = AddProbe(runtime, journal, "C", &parent.Owner());
  child.Owner().SetActive(false);
  journal.clear();
  parent.Owner().SetActive(false);   // the child was inactive already: only the parent changes
  // Brings back only the parent: the child's own switch is still off, so it gives no signal until
  // it is activated itself.
  parent.Owner().SetActive(true);
  child.Owner().SetActive(true);
  child.SetEnabled(false);
  child.SetEnabled(false);           // no change, no signal
  // Compares the raw journal, because MainSteps leaves out the enable and disable entries that
  // matter here.
  EXPECT_THAT(journal, ElementsAre("P:disable", "P:enable", "C:enable", "C:disable"));
}

TEST(Runtime, ComponentRemovalIsDeferredAndImmediateRemovalIsNot) {
  Journal journal;
  Runtime runtime;
  SceneObject& object = runtime.CreateObject("O");
  auto& deferred = object.AddComponent<Probe>("D", journal);
  auto& immediate = object.AddComponent<Probe>("I", journal);
  Ref<Probe> deferredRef(deferred);
  runtime.Destroy(deferred);
  runtime.DestroyImmediate(immediate);
  EXPECT_EQ(object.ComponentCount(), 1);
  EXPECT_TRUE(deferredRef.IsLive());
  runtime.Step(kStep);
  EXPECT_FALSE(deferredRef.IsLive());
  EXPECT_EQ(object.ComponentCount(), 0);
    // A component marked for removal keeps running its steps until the flush.
  EXPECT_THAT(MainSteps(journal), ElementsAre("D:create", "I:create", "I:destroy", "D:first", "D:frame", "D:destroy"));
}

TEST(Runtime, DestructionOfTheRuntimeRunsEveryDestructionStep) {
  Journal journal;
  {
    // The inner scope destroys the runtime before the journal is read. No frame was stepped, so
    // neither probe has a first-frame step, yet both get their destruction step, in creation
    // order. DontDestroyOnLoad protects S from scene loads, not from the end of the runtime.
    Runtime runtime;
    auto& keeper = AddProbe(runtime, journal, "S");
    runtime.DontDestroyOnLoad(keeper.Owner());
    AddProbe(runtime, journal, "X");
  }
  EXPECT_THAT(MainSteps(journal), ElementsAre("S:create", "X:create", "S:destroy", "X:destroy"));
}

}  // namespace
}  // namespace engine::testing
