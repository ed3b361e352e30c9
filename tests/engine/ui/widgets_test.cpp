// Widgets driven through the frame loop with injected touches and keys: clicks and claims, blocking
// and hidden panels, toggle and slider notification rules, keyboard focus and the scroll list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/object_template.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/vertical_layout.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A game component that records, each frame, how many touches the game sees.
class GameTouchProbe : public ComponentOf<GameTouchProbe> {
 public:
  std::vector<std::size_t> seen;

 protected:
  void OnFrame() override { seen.push_back(GetRuntime().GetInput().GameTouches().size()); }
};

class WidgetTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    probe = &runtime.CreateObject("game").AddComponent<GameTouchProbe>();
  }
  GameTouchProbe* probe = nullptr;
};

TEST_F(WidgetTest, AClickIsClaimedAndFiresOnceOnReleaseInside) {
  Button& button = MakeButton("play", {0, 0});
  int clicks = 0;
  button.onClick.Subscribe([&] { ++clicks; });

  Press(At({10, 10}));
  EXPECT_TRUE(runtime.GetInput().IsClaimed(0));
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(button.IsPressed());
  Move(At({30, 20}));
  Release(At({30, 20}));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button.IsPressed());
  Step(3);
  EXPECT_EQ(clicks, 1);
  // The game never saw the touch, in any of its frames.
  EXPECT_THAT(probe->seen, ::testing::Each(0u));

  // Released outside: no click. A press beside the button is the game's.
  Press(At({0, 0}));
  Release(At({0, 400}));
  EXPECT_EQ(clicks, 1);
  probe->seen.clear();
  Press(At({0, 500}));
  EXPECT_FALSE(runtime.GetInput().IsClaimed(0));
  EXPECT_THAT(probe->seen, ElementsAre(1u));
  Release(At({0, 500}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, BlockingImagesHiddenPanelsAndDisabledButtons) {
  struct Row {
    const char* situation;
    bool claimed;
    int clicks;
  };
  const Row rows[] = {
      {"plain", true, 1},         {"dialog over it", true, 0},   {"see-through image over it", true, 1},
      {"panel hidden", false, 0}, {"not interactable", true, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.situation);
    SceneObject& panel = Panel("panel", {0, 0}, {1080, 1920});
    Button& button = MakeButton("button", {0, 0}, {400, 150}, &panel);
    int clicks = 0;
    button.onClick.Subscribe([&] { ++clicks; });
    const std::string situation = row.situation;
    if (situation == "dialog over it") Panel("dialog", {0, 0}, {800, 800}).AddComponent<Image>();
    if (situation == "see-through image over it")
      Panel("glass", {0, 0}, {800, 800}).AddComponent<Image>().raycastTarget = false;
    if (situation == "panel hidden") panel.SetActive(false);
    if (situation == "not interactable") button.interactable = false;
    Press(At({0, 0}));
    EXPECT_EQ(runtime.GetInput().IsClaimed(0), row.claimed);
    Release(At({0, 0}));
    EXPECT_EQ(clicks, row.clicks);
    for (int i = canvasObject->ChildCount() - 1; i >= 0; --i) runtime.Destroy(*canvasObject->GetChild(i));
    Step();
  }
}

TEST_F(WidgetTest, ToggleNotifiesOnlyThroughSetIsOnAndClicks) {
  SceneObject& object = Panel("sound", {0, 0}, {200, 110});
  Toggle& toggle = object.AddComponent<Toggle>();
  std::vector<bool> notices;
  toggle.onValueChanged.Subscribe([&](bool on) { notices.push_back(on); });
  struct Row {
    const char* action;
    bool isOn;
    std::vector<bool> notices;
  };
  const Row rows[] = {
      {"SetIsOn(true)", true, {true}},
      {"SetIsOn(true)", true, {}},
      {"SetIsOnWithoutNotify(false)", false, {}},
      {"SetIsOnWithoutNotify(false)", false, {}},
      {"tap", true, {true}},
      {"Enter while focused", false, {false}},
      {"Space while focused", true, {true}},
  };
  for (const Row& row : rows) {
    const std::string action = row.action;
    notices.clear();
    if (action == "SetIsOn(true)") toggle.SetIsOn(true);
    if (action == "SetIsOnWithoutNotify(false)") toggle.SetIsOnWithoutNotify(false);
    if (action == "tap") Tap(At({0, 0}));
    if (action == "Enter while focused") {
      ui->SetFocus(&toggle);
      Key(Key::Return);
    }
    if (action == "Space while focused") Key(Key::Space);
    EXPECT_EQ(toggle.IsOn(), row.isOn) << action;
    EXPECT_EQ(notices, row.notices) << action;
  }
  // The knob glides over to the new state.
  toggle.SetIsOnWithoutNotify(false);
  Step();
  EXPECT_GT(toggle.KnobPosition(), 0.0f);
  Step(20);
  EXPECT_EQ(toggle.KnobPosition(), 0.0f);
}

TEST_F(WidgetTest, SliderClampsRoundsAndNotifiesOnChangeOnly) {
  SceneObject& object = Panel("codeLength", {0, 0}, {800, 100});
  Slider& slider = object.AddComponent<Slider>();
  slider.minValue = 1;
  slider.maxValue = 5;
  slider.wholeNumbers = true;
  slider.SetValueWithoutNotify(1);
  std::vector<float> notices;
  slider.onValueChanged.Subscribe([&](float v) { notices.push_back(v); });
  struct Row {
    const char* action;
    float argument;
    float value;
    std::vector<float> notices;
  };
  const Row rows[] = {
      {"SetValue", 3.4f, 3, {3}},
      {"SetValue", 3.4f, 3, {}},
      {"SetValue", 7.5f, 5, {5}},  // clamped to max
      {"SetValueWithoutNotify", 2, 2, {}},
      {"SetValue", 2.5f, 2, {}},  // halves go to the even neighbour: no change
      {"SetValue", 3.5f, 4, {4}},
      {"SetValue", -10, 1, {1}},
      {"Right key", 0, 2, {2}},
      {"Right key", 0, 3, {3}},
      {"Left key", 0, 2, {2}},
      {"press at the track's right end", 0, 5, {5}},
      {"drag to the left end", 0, 1, {2, 1}},  // through 2 on the way
  };
  ui->SetFocus(&slider);
  for (const Row& row : rows) {
    const std::string action = row.action;
    notices.clear();
    if (action == "SetValue") slider.SetValue(row.argument);
    if (action == "SetValueWithoutNotify") slider.SetValueWithoutNotify(row.argument);
    if (action == "Right key") Key(Key::Right);
    if (action == "Left key") Key(Key::Left);
    if (action == "press at the track's right end") Press(At({390, 0}));
    if (action == "drag to the left end") {
      Move(At({-200, 30}));
      Move(At({-500, 30}));  // past the end, still dragging the slider
      Release(At({-500, 30}));
    }
    EXPECT_EQ(slider.Value(), row.value) << action << " " << row.argument;
    EXPECT_EQ(notices, row.notices) << action << " " << row.argument;
  }
  // Without whole numbers the value is continuous and still clamped.
  slider.wholeNumbers = false;
  slider.minValue = 0;
  slider.maxValue = 1;
  slider.SetValue(0.25f);
  EXPECT_FLOAT_EQ(slider.Value(), 0.25f);
  slider.SetValue(-3);
  EXPECT_EQ(slider.Value(), 0.0f);
  EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.0f);
}

TEST_F(WidgetTest, KeyboardFocusMovesBetweenActiveInteractableWidgetsAndEnterActivates) {
  std::vector<std::string> clicked;
  auto button = [&](const std::string& name, Vec2 at) -> Button& {
    Button& b = MakeButton(name, at, {300, 150});
    b.onClick.Subscribe([&clicked, name] { clicked.push_back(name); });
    return b;
  };
  button("newGame", {0, 400});
  button("continue", {0, 200});
  button("settings", {-250, 0});
  button("about", {250, 0});
  button("hidden", {0, -200}).Owner().SetActive(false);
  button("disabled", {0, -400}).interactable = false;
  button("quit", {0, -600});
  Step();

  auto focused = [&] { return ui->Focused() ? ui->Focused()->Owner().Name() : std::string("none"); };
  struct Row {
    engine::Key key;
    bool shift;
    const char* focus;
  };
  const Row rows[] = {
      {Key::Tab, false, "newGame"}, {Key::Tab, false, "continue"},  {Key::Tab, false, "settings"},
      {Key::Right, false, "about"}, {Key::Left, false, "settings"}, {Key::Down, false, "quit"},
      {Key::Tab, false, "newGame"},                                // wraps, skipping the hidden and the disabled one
      {Key::Tab, true, "quit"},     {Key::Up, false, "settings"},  // the next row up, not the far one in line
      {Key::Up, false, "continue"}, {Key::Up, false, "newGame"},    {Key::Up, false, "newGame"},  // no further
  };
  for (const Row& row : rows) {
    if (row.shift) runtime.GetInput().KeyDown(Key::LeftShift);
    Key(row.key);
    if (row.shift) runtime.GetInput().KeyUp(Key::LeftShift);
    EXPECT_EQ(focused(), row.focus) << "after key " << static_cast<int>(row.key);
    EXPECT_TRUE(ui->IsFocusVisible());
  }
  EXPECT_THAT(clicked, IsEmpty());
  Key(Key::Return);
  Key(Key::Down);
  Key(Key::Space);
  EXPECT_THAT(clicked, ElementsAre("newGame", "continue"));
  // A touch hides the ring; the focus stays for the keyboard.
  Tap(At({0, 800}));
  EXPECT_FALSE(ui->IsFocusVisible());
  // The ring is drawn only while visible: a ring of the focus colour round the focused button.
  Key(Key::Tab);
  const auto& quads = ui->GetDrawList().Quads();
  EXPECT_TRUE(std::any_of(quads.begin(), quads.end(), [](const UiQuad& q) { return q.color == theme::kFocusRing; }));
}

// A game component that records the keys the game sees go down.
class GameKeyProbe : public ComponentOf<GameKeyProbe> {
 public:
  std::vector<engine::Key> seen;

 protected:
  void OnFrame() override {
    const std::vector<engine::Key>& down = GetRuntime().GetInput().KeysDown();
    seen.insert(seen.end(), down.begin(), down.end());
  }
};

TEST_F(WidgetTest, AKeyThatPressesTheFocusedButtonIsNotAlsoTheGames) {
  auto& keys = runtime.CreateObject("keys").AddComponent<GameKeyProbe>();
  int clicks = 0;
  MakeButton("hint", {0, 0}, {300, 150}).onClick.Subscribe([&clicks] { ++clicks; });
  Step();
  Key(Key::Return);  // nothing focused: the game's key (the board plays its row)
  Key(Key::Tab);
  Key(Key::Return);
  Key(Key::Space);
  Key(Key::Num3);
  EXPECT_EQ(clicks, 2);
  EXPECT_THAT(keys.seen, ElementsAre(Key::Return, Key::Tab, Key::Num3));
  // Focused by a click, its ring hidden: Enter is the game's again.
  keys.seen.clear();
  Tap(At({0, 0}));
  Key(Key::Return);
  EXPECT_EQ(clicks, 3);
  EXPECT_THAT(keys.seen, ElementsAre(Key::Return));
}

TEST_F(WidgetTest, CopiesOfATemplatePointIntoTheCopyAndStartFresh) {
  TemplateRef entry = MakeTemplate("entry");
  SceneObject& root = entry->Root();
  root.AddComponent<RectLayout>().SetSizeDelta({200, 110});
  Toggle& toggle = root.AddComponent<Toggle>();
  SceneObject& check = entry->AddChild(root, "check");
  toggle.graphic = &check;
  toggle.SetIsOnWithoutNotify(false);
  toggle.SetPressed(true);  // run-time state: not for the copies

  SceneObject& first = runtime.Instantiate(*entry, canvasObject);
  SceneObject& second = runtime.Instantiate(*entry, canvasObject);
  Toggle* a = first.GetComponent<Toggle>();
  Toggle* b = second.GetComponent<Toggle>();
  ASSERT_TRUE(a && b);
  EXPECT_FALSE(a->IsPressed());
  EXPECT_EQ(a->graphic.Get(), first.FindChild("check"));
  EXPECT_FALSE(first.FindChild("check")->ActiveSelf());
  a->SetIsOn(true);
  EXPECT_TRUE(first.FindChild("check")->ActiveSelf());
  EXPECT_FALSE(second.FindChild("check")->ActiveSelf());
  EXPECT_TRUE(check.ActiveSelf());  // the template itself runs nothing and stays as built
  EXPECT_FALSE(b->IsOn());
}

class ScrollListTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    SceneObject& viewport = Panel("list", {0, 0}, {600, 600});  // screen y 660..1260
    list = &viewport.AddComponent<ScrollList>();
    SceneObject& content = runtime.CreateObject("content", &viewport);
    auto& layout = content.AddComponent<RectLayout>();
    layout.SetAnchors({0, 1}, {1, 1});
    layout.pivot = {0.5f, 1};
    layout.SetOffsets({0, 0}, {0, 0});
    content.AddComponent<VerticalLayout>().spacing = 50;
    for (int i = 0; i < 10; ++i) {
      Button& entry = MakeButton("entry" + std::to_string(i), {0, 0}, {600, 150}, &content);
      entry.onClick.Subscribe([this, i] { clicks.push_back(i); });
    }
    Step();
  }
  ScrollList* list = nullptr;
  std::vector<int> clicks;
};

TEST_F(ScrollListTest, ContentTallerThanTheViewportScrollsWithinItsRange) {
  // Ten entries of 150 with nine gaps of 50: 1950 tall in a 600 viewport.
  EXPECT_FLOAT_EQ(list->MaxScrollOffset(), 1350.0f);
  EXPECT_EQ(list->ScrollOffset(), 0.0f);
  runtime.GetInput().PointerHover(At({0, 0}));
  runtime.GetInput().Wheel(-2);  // towards the user: down the list
  Step();
  EXPECT_FLOAT_EQ(list->ScrollOffset(), 2 * list->scrollSensitivity);
  Key(Key::End);
  EXPECT_FLOAT_EQ(list->ScrollOffset(), 1350.0f);
  runtime.GetInput().Wheel(-5);
  Step();
  EXPECT_FLOAT_EQ(list->ScrollOffset(), 1350.0f);
  Key(Key::Home);
  EXPECT_EQ(list->ScrollOffset(), 0.0f);
  Key(Key::PageDown);
  EXPECT_FLOAT_EQ(list->ScrollOffset(), 540.0f);
  Key(Key::Up);
  EXPECT_FLOAT_EQ(list->ScrollOffset(), 540.0f - list->scrollSensitivity);
}

TEST_F(ScrollListTest, ATapClicksAnEntryButADragScrollsAndGlides) {
  // Entry 0 spans screen y 1110..1260 at the top of the viewport.
  Tap(At({0, 250}));
  EXPECT_THAT(clicks, ElementsAre(0));
  // Drag upwards by 300 px from entry 1: the list scrolls, the entry is not clicked.
  Press(At({0, 50}));
  for (int i = 1; i <= 6; ++i) Move(At({0, 50.0f + 50.0f * static_cast<float>(i)}));
  const float afterDrag = list->ScrollOffset();
  EXPECT_NEAR(afterDrag, 300.0f, 0.5f);
  Release(At({0, 350}));
  EXPECT_THAT(clicks, ElementsAre(0));
  EXPECT_GT(list->Velocity(), 0.0f);
  Step(10);
  EXPECT_GT(list->ScrollOffset(), afterDrag);  // inertia carries it on
  Step(240);
  EXPECT_EQ(list->Velocity(), 0.0f);
  EXPECT_LE(list->ScrollOffset(), 1350.0f);
  EXPECT_TRUE(std::all_of(probe->seen.begin(), probe->seen.end(), [](std::size_t n) { return n == 0; }));
}

TEST_F(ScrollListTest, EntriesOutsideTheViewportAreClippedAndFocusScrollsThemIntoView) {
  // Entry 3 lies below the viewport (its top at 1260 - 600 = 660): a tap there does not reach it.
  Tap(At({0, -350}));
  EXPECT_THAT(clicks, IsEmpty());
  for (int i = 0; i < 4; ++i) Key(Key::Tab);
  ASSERT_NE(ui->Focused(), nullptr);
  EXPECT_EQ(ui->Focused()->Owner().Name(), "entry3");
  const UiRect entry = ui->Focused()->Owner().GetComponent<RectLayout>()->ScreenRect();
  const UiRect view = list->Owner().GetComponent<RectLayout>()->ScreenRect();
  EXPECT_GE(entry.y, view.y - 0.5f);
  EXPECT_LE(entry.YMax(), view.YMax() + 0.5f);
  // Scrolled just enough to show the entry and its focus ring with the ring's light edge.
  EXPECT_FLOAT_EQ(list->ScrollOffset(),
                  3 * 200.0f + 150.0f - 600.0f + theme::kFocusGap + theme::kFocusWidth + theme::kFocusHaloWidth);
  // The entries are drawn with the viewport as their scissor.
  const auto& quads = ui->GetDrawList().Quads();
  EXPECT_TRUE(std::any_of(quads.begin(), quads.end(), [&](const UiQuad& q) { return q.scissor == view; }));
}

}  // namespace
}  // namespace engine::ui::test
