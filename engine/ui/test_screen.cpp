/*
 * Assembles a tree of scene objects under one canvas from top to bottom, with fixed offsets, and
 * connects the widgets' events to a log. A small builder creates each object with its layout and
 * then adds the label, card or button to it. The event handlers keep copies of that builder, which
 * holds only a reference and a pointer, so the runtime and the log must outlive the screen's
 * handlers. Initial widget values are set without notice, so building the screen records no
 * events.
 */
#include "engine/ui/test_screen.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/plain_text_label.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_theme.h"
#include "engine/ui/vertical_layout.h"

namespace engine::ui {

namespace {

struct Builder {
  Runtime& runtime;
  TestScreenLog* log;

  void Note(const std::string& event) const {
    // The member named log does not hide the namespace here, because a name before :: is looked up
    // only among namespaces and types.
    log::Info("[UiTestScreen] " + event);
    if (log) log->events.push_back(event);
  }

  // A child whose rectangle is given by its top-left corner and size inside a top-anchored parent row.
  SceneObject& Box(const std::string& name, SceneObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin,
                   Vec2 offsetMax, Vec2 pivot = {0.5f, 0.5f}) const {
    SceneObject& object = runtime.CreateObject(name, &parent);
    auto& layout = object.AddComponent<RectLayout>();
    // Offsets are measured from the anchors with y growing upwards. Anchors {0, 1} and {1, 1} with
    // offsets {60, -250} and {-60, -110} give a band 140 high, starting 110 below the parent's top
    // and inset 60 on both sides.
    layout.SetAnchors(anchorMin, anchorMax);
    layout.SetOffsets(offsetMin, offsetMax);
    layout.pivot = pivot;
    return object;
  }
  SceneObject& Fill(const std::string& name, SceneObject& parent, float inset = 0.0f) const {
    return Box(name, parent, {0, 0}, {1, 1}, {inset, inset}, {-inset, -inset});
  }

  RichTextLabel& Text(SceneObject& object, const std::string& text, float size, Color color,
                      HorizontalAlignment h = HorizontalAlignment::Left,
                      VerticalAlignment v = VerticalAlignment::Middle) const {
    auto& label = object.AddComponent<RichTextLabel>();
    label.SetText(text);
    label.fontSize = size;
    label.color = color;
    label.horizontalAlignment = h;
    label.verticalAlignment = v;
    return label;
  }

  Image& Card(SceneObject& object, Color color, float radius, bool shadow) const {
    auto& image = object.AddComponent<Image>();
    image.color = color;
    image.cornerRadius = radius;
    if (shadow) image.shadow = {true, theme::kCardShadow, {0, -14}, 36, 0};
    return image;
  }

  Button& MakeButton(SceneObject& parent, const std::string& name, const std::string& text, Vec2 offsetMin,
                     Vec2 offsetMax, Color fill, Color textColor) const {
    SceneObject& object = Box(name, parent, {0, 1}, {1, 1}, offsetMin, offsetMax);
    // Card must be called with its shadow on and before the colour is set, because it assigns the
    // whole shadow and would overwrite the colour chosen here.
    Card(object, fill, 40, true).shadow.color = {0.1f, 0.12f, 0.4f, 0.30f};
    auto& button = object.AddComponent<Button>();
    // The text sits on a child that covers the button. It has no click listener and raycastTarget
    // stays false, so its BlocksPointer returns false and the label does not take the button's
    // presses.
    SceneObject& label = Fill(name + "Label", object);
    // The caption is joined into markup, so any tags inside it are read as tags.
    Text(label, "<b>" + text + "</b>", 52, textColor, HorizontalAlignment::Center);
    // The builder is copied into the handler. Capturing this would leave a dangling pointer, since
    // the builder is a local of BuildUiTestScreen and is gone when a click arrives.
    button.onClick.Subscribe([self = *this, text] { self.Note("click " + text); });
    return button;
  }
};

}  // namespace

SceneObject& BuildUiTestScreen(Runtime& runtime, TestScreenLog* log) {
  const Builder b{runtime, log};
  SceneObject& root = runtime.CreateObject("UiTestScreen");
  root.AddComponent<Canvas>();
  runtime.GetSystem<UiSystem>();

  SceneObject& background = b.Fill("Background", root);
  auto& gradient = background.AddComponent<Image>();
  gradient.useGradient = true;
  gradient.color = theme::kBackgroundBottom;
  gradient.gradientTop = theme::kBackgroundTop;
  // The background covers the whole canvas, so it is kept from taking clicks.
  gradient.raycastTarget = false;

  // Title and tagline.
  SceneObject& title = b.Box("Title", root, {0, 1}, {1, 1}, {60, -250}, {-60, -110});
  b.Text(title, "<b>VASKOR</b>", 120, theme::kTextLight, HorizontalAlignment::Center);
  // The top offset equals the title's bottom offset, -250, so the two bands meet without a gap.
  SceneObject& tagline = b.Box("Tagline", root, {0, 1}, {1, 1}, {60, -330}, {-60, -250});
  b.Text(tagline, "Crack the hidden code", 52, {0.78f, 0.81f, 1.0f, 1.0f}, HorizontalAlignment::Center);

  // The main card with the buttons and settings.
  SceneObject& card = b.Box("Card", root, {0, 1}, {1, 1}, {60, -1190}, {-60, -380});
  b.Card(card, theme::kCard, 48, true);
  // The three buttons are 130 high with gaps of 20, and the rows below continue down to -780
  // inside a card 810 high. Another row needs a taller card, and then the links and the list have
  // to move down too.
  b.MakeButton(card, "NewGame", "New game", {50, -170}, {-50, -40}, theme::kPrimary, theme::kTextLight);
  Button& cont = b.MakeButton(card, "Continue", "Continue", {50, -320}, {-50, -190}, theme::kAccent, theme::kTextDark);
  (void)cont;
  Button& disabled =
      b.MakeButton(card, "Locked", "Locked", {50, -470}, {-50, -340}, {0.62f, 0.65f, 0.75f, 1.0f}, theme::kTextLight);
  // MakeButton has already attached a click handler, so apart from its text and colours this flag
  // is what sets the button apart from the other two.
  disabled.interactable = false;

  SceneObject& soundRow = b.Box("SoundRow", card, {0, 1}, {1, 1}, {60, -600}, {-60, -500});
  b.Text(soundRow, "Sound", 52, theme::kTextDark);
  // Anchored to the row's right edge: 190 wide and as high as the row.
  SceneObject& soundSwitch = b.Box("SoundToggle", soundRow, {1, 0}, {1, 1}, {-190, 0}, {0, 0});
  auto& toggle = soundSwitch.AddComponent<Toggle>();
  toggle.SetIsOnWithoutNotify(true);
  toggle.onValueChanged.Subscribe([b](bool on) { b.Note(on ? "toggle on" : "toggle off"); });

  SceneObject& sliderRow = b.Box("SliderRow", card, {0, 1}, {1, 1}, {60, -690}, {-60, -620});
  b.Text(sliderRow, "Code length", 48, theme::kTextMuted);
  SceneObject& valueObject = b.Box("SliderValue", sliderRow, {1, 0}, {1, 1}, {-120, 0}, {0, 0});
  RichTextLabel& value = b.Text(valueObject, "<b>4</b>", 52, theme::kPrimary, HorizontalAlignment::Right);
  SceneObject& sliderObject = b.Box("CodeLength", card, {0, 1}, {1, 1}, {50, -780}, {-50, -690});
  auto& slider = sliderObject.AddComponent<Slider>();
  slider.minValue = 1;
  slider.maxValue = 5;
  slider.wholeNumbers = true;
  // This has to follow the range, since under the default range of 0 to 1 the 4 would be stored as
  // 1. No event is raised, so the "4" written into the value label above must match it by hand.
  slider.SetValueWithoutNotify(4);
  // The handler holds a Ref and checks it on each call, so it skips the text update once the label
  // is gone.
  Ref<RichTextLabel> valueRef(value);
  slider.onValueChanged.Subscribe([b, valueRef](float v) {
    char text[32];
    // The cast loses nothing because the slider holds whole numbers: a press at 60% of the track
    // gives 1 + 4 * 0.6 = 3.4, which is stored as 3 and shown as "3".
    std::snprintf(text, sizeof text, "<b>%d</b>", static_cast<int>(v));
    if (RichTextLabel* label = valueRef.Get()) label->SetText(text);
    b.Note("slider " + std::to_string(static_cast<int>(v)));
  });

  // Links under the card.
  SceneObject& links = b.Box("Links", root, {0, 1}, {1, 1}, {80, -1340}, {-80, -1210});
  // One label covers several layout cases: two links on one line, a forced line break, a smaller
  // italic run, and letters beyond ASCII.
  RichTextLabel& linkLabel =
      b.Text(links,
             "Made by <link=\"https://tarvo.example/about\"><color=#FFC23D>Tarvo</color></link> · "
             "<link=\"mailto:hello@tarvo.example\"><color=#FFC23D>Write to us</color></link>\n"
             "<size=80%><i>Straße · Dağ · Привет</i></size>",
             44, {0.85f, 0.87f, 1.0f, 1.0f}, HorizontalAlignment::Center);
  Ref<RichTextLabel> linkRef(linkLabel);
  Runtime* rt = &runtime;
  // Subscribing is also what makes this label take presses, since its raycastTarget stays false.
  linkLabel.onClick.Subscribe([b, linkRef, rt] {
    RichTextLabel* label = linkRef.Get();
    if (!label) return;
    // onClick carries no position, so the pointer is read when the event arrives. A click between
    // the links gives -1, which must not reach LinkId because it asserts on it.
    const int index = label->FindIntersectingLink(rt->GetInput().PointerPosition());
    if (index >= 0) b.Note("link " + label->LinkId(index));
  });

  // A scrolling list of achievements.
  SceneObject& listCard = b.Box("ListCard", root, {0, 0}, {1, 1}, {60, 60}, {-60, -1370});
  // This card is anchored to both the top and the bottom of the canvas, so it takes the height
  // left under the links. Its insets of 1370 and 60 leave nothing on a canvas 1430 high.
  b.Card(listCard, {1, 1, 1, 0.96f}, 48, true);
  SceneObject& header = b.Box("ListHeader", listCard, {0, 1}, {1, 1}, {50, -110}, {-50, -20});
  b.Text(header, "<b>Achievements</b>", 52, theme::kTextDark);
  SceneObject& viewport = b.Box("List", listCard, {0, 0}, {1, 1}, {30, 30}, {-30, -120});
  viewport.AddComponent<ScrollList>();
  // The content starts with no height, hung from the viewport's top edge, and its pivot lies on
  // that edge so that growth goes downwards.
  SceneObject& content = b.Box("Content", viewport, {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1.0f});
  auto& stack = content.AddComponent<VerticalLayout>();
  stack.spacing = 16;
  stack.paddingTop = 8;
  stack.paddingLeft = 20;
  stack.paddingRight = 20;
  const char* names[] = {"Beginner", "Novice",    "Experienced",    "Skilled",    "Expert",       "Master",
                         "Godlike",  "First win", "Three in a row", "Sharp mind", "Code breaker", "Legend"};
  int index = 0;
  for (const char* name : names) {
    // Every entry gets the same offsets, which set its height of 130; placing the entries one
    // below another is left to the VerticalLayout on the parent.
    SceneObject& entry = b.Box(std::string("Entry") + name, content, {0, 1}, {1, 1}, {0, -130}, {0, 0});
    // The first four names count as reached, which changes only the colours of the card, badge and
    // text.
    const bool reached = index < 4;
    b.Card(entry, reached ? Color{0.95f, 0.96f, 1.0f, 1.0f} : Color{0.97f, 0.97f, 0.98f, 1.0f}, 28, false);
    auto& button = entry.AddComponent<Button>();
    const std::string entryName = name;
    button.onClick.Subscribe([b, entryName] { b.Note("entry " + entryName); });
    // Both anchors are the middle of the left edge, so the badge is a fixed 80 by 80 square, and a
    // corner radius of 40 makes it a circle.
    SceneObject& badge = b.Box("Badge", entry, {0, 0.5f}, {0, 0.5f}, {24, -40}, {104, 40});
    // The badge lies over the entry's button and would otherwise take the presses meant for it.
    b.Card(badge, reached ? theme::kAccent : theme::kToggleOff, 40, false).raycastTarget = false;
    SceneObject& text = b.Box("Text", entry, {0, 0}, {1, 1}, {130, 0}, {-24, 0});
    auto& label = text.AddComponent<PlainTextLabel>();
    label.SetText(entryName);
    label.fontSize = 46;
    label.color = reached ? theme::kTextDark : Color{0.5f, 0.5f, 0.5f, 1.0f};
    label.verticalAlignment = VerticalAlignment::Middle;
    ++index;
  }
  return root;
}

}  // namespace engine::ui
