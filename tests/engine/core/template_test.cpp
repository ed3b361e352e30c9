// Object templates and copies: deep copies with field values, fresh run-time state, references inside
// the copy pointing into the copy, and templates that run nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/fresh.h"
#include "engine/core/ref.h"
#include "tests/engine/core/probe.h"

namespace engine::testing {
namespace {

class Holder : public ComponentOf<Holder> {
 public:
  int colorIndex = 0;                 // a scene-set value: copied
  Ref<SceneObject> inside;            // points into the copied tree: remapped
  Ref<SceneObject> outside;           // points elsewhere: kept
  Fresh<bool> _held{false};           // run-time state: starts fresh in a copy
  Fresh<int> _frames{0};

 protected:
  void OnFrame() override { ++*_frames; }
  void RemapReferences(const CopyMap& map) override { map.Remap(inside); }
};

TEST(Template, CopyCarriesFieldsButNotRunTimeState) {
  Runtime runtime;
  SceneObject& elsewhere = runtime.CreateObject("Elsewhere");
  SceneObject& original = runtime.CreateObject("Pin");
  original.SetLayer(9);
  original.SetLocalScale({1.4f, 1.4f, 1.4f});
  SceneObject& head = runtime.CreateObject("Head", &original);
  head.SetLocalPosition({0, 0.5f, 0});
  Holder& holder = original.AddComponent<Holder>();
  holder.colorIndex = 6;
  holder.inside = head;
  holder.outside = elsewhere;
  runtime.Step(kStep);
  *holder._held = true;

  SceneObject& copy = runtime.Instantiate(original);
  Holder* copied = copy.GetComponent<Holder>();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, &holder);
  EXPECT_EQ(copied->colorIndex, 6);
  EXPECT_FALSE(*copied->_held);
  EXPECT_EQ(*copied->_frames, 0);
  EXPECT_EQ(copy.Layer(), 9);
  EXPECT_EQ(copy.LocalScale(), Vec3(1.4f));
  ASSERT_EQ(copy.ChildCount(), 1);
  EXPECT_EQ(copied->inside.Get(), copy.GetChild(0));
  EXPECT_EQ(copied->outside.Get(), &elsewhere);
  EXPECT_EQ(copy.GetChild(0)->LocalPosition(), Vec3(0, 0.5f, 0));
}

TEST(Template, TemplatesRunNothingAndCopiesRunTheirSteps) {
  Journal journal;
  Runtime runtime;
  auto row = MakeTemplate("Row");
  row->Root().AddComponent<Probe>("Row", journal);
  SceneObject& pins = row->AddChild(row->Root(), "Pins");
  pins.AddComponent<Probe>("Pins", journal);
  row->AddChild(row->Root(), "Pegs");
  runtime.Step(kStep);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(runtime.FindObjectsOfType<Probe>(true).empty());

  SceneObject& board = runtime.CreateObject("Board");
  board.SetLocalPosition({0, 1, 0});
  SceneObject& copy = runtime.Instantiate(*row, &board);
  EXPECT_THAT(MainSteps(journal), ::testing::ElementsAre("Row:create", "Pins:create"));
  EXPECT_EQ(copy.Parent(), &board);
  EXPECT_EQ(copy.LocalPosition(), Vec3(0));
  EXPECT_EQ(copy.GetChild(1)->Name(), "Pegs");
  runtime.Step(kStep);
  EXPECT_THAT(MainSteps(journal),
              ::testing::ElementsAre("Row:create", "Pins:create", "Row:first", "Pins:first", "Row:frame", "Pins:frame"));
  // The template itself is untouched by its copies.
  EXPECT_EQ(row->Root().ChildCount(), 2);
  EXPECT_FALSE(row->Root().IsInScene());
}

TEST(Template, InstantiateAtAPlacementAndKeepingWorldValues) {
  Runtime runtime;
  auto pin = MakeTemplate("Pin");
  pin->Root().SetLocalPosition({1, 1, 1});
  SceneObject& area = runtime.CreateObject("Area");
  area.SetLocalPosition({10, 0, 0});
  area.SetLocalScale({2, 2, 2});

  SceneObject& placed = runtime.Instantiate(*pin, Vec3(3, 0, 0), QuatIdentity(), &area);
  EXPECT_EQ(placed.Position(), Vec3(3, 0, 0));
  EXPECT_EQ(placed.LocalPosition(), Vec3(-3.5f, 0, 0));

  // At the template's own placement, then under the area keeping world values.
  SceneObject& kept = runtime.Instantiate(*pin);
  kept.SetParent(&area, true);
  EXPECT_EQ(kept.Position(), Vec3(1, 1, 1));
  EXPECT_EQ(kept.LossyScale(), Vec3(1, 1, 1));
}

}  // namespace
}  // namespace engine::testing
