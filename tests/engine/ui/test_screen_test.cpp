// The widget test screen works with the mouse and the keyboard, as a player would use it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/assert.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/test_screen.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui::test {
namespace {

using ::testing::ElementsAre;

// Drives the complete widget test screen through injected pointer and key input and checks what
// the widgets report. Each test starts from a freshly built screen, stepped once before any input.
// Input reaches the widgets only as the runtime steps, so the helpers step after every press and
// release. Widgets are found by object name, and their callbacks append strings to a shared log,
// whose order the tests compare exactly.
class TestScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(540, 960);
    BuildUiTestScreen(runtime, &log);
    Step();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Step(1.0 / 60.0);
  }
  SceneObject& Find(const std::string& name) {
    SceneObject* object = runtime.FindObject(name);
    ENGINE_ASSERT(object, "the test screen lacks an object the test names");
    return *object;
  }
  template <class T>
  T& Get(const std::string& name) {
    T* component = Find(name).GetComponent<T>();
    ENGINE_ASSERT(component, "the test screen object lacks the component the test names");
    return *component;
  }
  Vec2 CentreOf(const std::string& name) { return Get<RectLayout>(name).ScreenRect().Center(); }
  // Press and release fall in separate frames, so the widget passes through its pressed state
  // before the click completes.
  void Click(Vec2 at) {
    runtime.GetInput().PointerDown(0, at);
    Step();
    runtime.GetInput().PointerUp(0, at);
    Step();
  }
  void Key(engine::Key key) {
    runtime.GetInput().KeyDown(key);
    Step();
    runtime.GetInput().KeyUp(key);
    Step();
  }
  Runtime runtime;
  TestScreenLog log;
};

TEST_F(TestScreenTest, MouseClicksReachEveryWidget) {
  Click(CentreOf("NewGame"));
  Click(CentreOf("Locked"));  // disabled: nothing
  Click(CentreOf("SoundToggle"));
  const UiRect slider = Get<RectLayout>("CodeLength").ScreenRect();
  // Two percent in from the left end: on a track 400 wide that is 8 from the edge, which must give
  // the value 1.
  Click({slider.x + slider.width * 0.02f, slider.Center().y});
  Click(CentreOf("EntryBeginner"));
  // The match is exact, so a notice from the disabled button or a repeated one fails here.
  EXPECT_THAT(log.events, ElementsAre("click New game", "toggle off", "slider 1", "entry Beginner"));
  EXPECT_EQ(Get<RichTextLabel>("SliderValue").Text(), "<b>1</b>");
}

TEST_F(TestScreenTest, LinksOpenByTheirIdentifier) {
  auto& label = Get<RichTextLabel>("Links");
  const UiRect rect = Get<RectLayout>("Links").ScreenRect();
  const auto& links = label.CurrentLayout().links;
  ASSERT_EQ(links.size(), 2u);
  // Link boxes are relative to the label, so its screen corner is added before clicking.
  for (const LinkBox& box : links) Click(box.rect.Offset(rect.Min()).Center());
  Click({rect.x + 2.0f, rect.y + 2.0f});  // on the label, off the links
  EXPECT_THAT(log.events, ElementsAre("link https://tarvo.example/about", "link mailto:hello@tarvo.example"));
}

TEST_F(TestScreenTest, KeyboardAlone) {
  Key(Key::Tab);   // New game
  Key(Key::Down);  // Continue (the disabled button is skipped further down)
  Key(Key::Return);
  Key(Key::Down);  // the sound switch
  Key(Key::Space);
  Key(Key::Down);  // the slider
  // The slider starts at 4: Right gives 5, then two Lefts give 4 and 3.
  Key(Key::Right);
  Key(Key::Left);
  Key(Key::Left);
  EXPECT_THAT(log.events, ElementsAre("click Continue", "toggle off", "slider 5", "slider 4", "slider 3"));
  // Down into the list and on: the focused entry is scrolled into view.
  for (int i = 0; i < 6; ++i) Key(Key::Down);
  auto* list = &Get<ScrollList>("List");
  EXPECT_GT(list->ScrollOffset(), 0.0f);
  Key(Key::Return);
  ASSERT_FALSE(log.events.empty());
  // Searching backwards from position 0 can match only at the start, making this a prefix test.
  EXPECT_EQ(log.events.back().rfind("entry ", 0), 0u);
  Selectable* focused = runtime.GetSystem<UiSystem>().Focused();
  ASSERT_NE(focused, nullptr);
  const UiRect entry = FrameOf(focused->Owner()).rect;
  const UiRect view = Get<RectLayout>("List").ScreenRect();
  // Both edges must lie inside the viewport, with half a pixel allowed for rounding.
  EXPECT_GE(entry.y, view.y - 0.5f);
  EXPECT_LE(entry.YMax(), view.YMax() + 0.5f);
}

}  // namespace
}  // namespace engine::ui::test
