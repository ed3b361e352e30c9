// Links in rich-text labels: which tap opens what, the identifier table, and the two e-mail helpers.
#include "screens/hyperlink_handler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/device/url_opener.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/services_sdk/sdk_test_support.h"

// Forwards to the static MyEscapeURL, so the tests below can check the escaping by itself as well
// as inside a finished mail address.
struct HyperlinkHandlerTestAccess {
  static std::string MyEscapeURL(std::string_view url) { return HyperlinkHandler::MyEscapeURL(url); }
};

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class HyperlinkHandlerTest : public ::testing::Test {
 protected:
  HyperlinkHandlerTest() {
    // The callback captures this fixture, so it must not outlive it; the destructor replaces it
    // with an empty one.
    engine::SetUrlHandler([this](const std::string& url) { opened.push_back(url); });
    engine::Screen::SetSize(1080, 1920);
    runtime.GetSystem<engine::ui::UiSystem>();
    auto& canvas = runtime.CreateObject("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    auto& object = runtime.CreateObject("AboutText", &canvas);
    auto& layout = object.AddComponent<engine::ui::RectLayout>();
    layout.SetSizeDelta({1000, 120});
    label = &object.AddComponent<engine::ui::RichTextLabel>();
    label->SetText(R"(<link="https://tarvo.example/rules">Rules</link> and more text <link="mail">Write to us</link>)");
    handler = &object.AddComponent<HyperlinkHandler>();
    // Only the second link has a table entry. The first one's identifier is already an address, so
    // one label covers both ways of finding a target.
    handler->linkTargets["mail"] = "mailto:hello@tarvo.example";
    // LinkCentre reads the label's current layout, so a frame has to run after the text is set and
    // before the first tap.
    engine::test::RunFrames(runtime, 1);
  }
  ~HyperlinkHandlerTest() override {
    engine::SetUrlHandler({});
    engine::Screen::SetSize(540, 960);
  }
  // The screen centre of link i, and a point between the two links.
  engine::Vec2 LinkCentre(int index) {
    // Link rectangles are measured from the label's own corner; adding the label's screen minimum
    // turns them into tap positions.
    const engine::ui::UiRect origin = label->Owner().GetComponent<engine::ui::RectLayout>()->ScreenRect();
    return label->CurrentLayout().links[static_cast<std::size_t>(index)].rect.Offset(origin.Min()).Center();
  }
  void TapAt(engine::Vec2 point) {
    engine::test::Tap(runtime, point);
    engine::test::RunFrames(runtime, 2);
  }

  // Declared before the runtime, so it is built first and destroyed last, and the runtime lives
  // wholly inside the sandbox.
  engine::test::DeviceSandbox device;
  engine::Runtime runtime;
  engine::ui::RichTextLabel* label = nullptr;
  HyperlinkHandler* handler = nullptr;
  std::vector<std::string> opened;
};

TEST_F(HyperlinkHandlerTest, ATapOpensTheLinkUnderThePointerAndNothingBetweenLinks) {
  ASSERT_EQ(label->LinkCount(), 2);
  const engine::Vec2 first = LinkCentre(0);
  const engine::Vec2 second = LinkCentre(1);
  ASSERT_LT(first.x, second.x);
  // The second link is tapped first, so the recorded order is the reverse of the text order and
  // shows which link each tap hit.
  TapAt(second);
  TapAt({(first.x + second.x) / 2, first.y});   // on the plain words between them
  TapAt(first);
  EXPECT_THAT(opened, ElementsAre("mailto:hello@tarvo.example", "https://tarvo.example/rules"));
}

TEST_F(HyperlinkHandlerTest, AnIdentifierWithoutATargetGoesToTheOpenerWhichRefusesUnsafeOnes) {
  // The x delimiter is needed because the text contains a closing parenthesis followed by a quote,
  // which would end a plain raw string early.
  label->SetText(R"x(<link="javascript:alert(1)">Bad</link> <link="file:///etc/passwd">Worse</link>)x");
  engine::test::RunFrames(runtime, 1);
  TapAt(LinkCentre(0));
  TapAt(LinkCentre(1));
  EXPECT_THAT(opened, ElementsAre());
  // Two warnings for two taps show that both links were hit and refused; an empty list alone would
  // also fit taps that missed.
  EXPECT_EQ(device.Log().Texts(engine::log::Level::Warning).size(), 2u);
}

TEST_F(HyperlinkHandlerTest, SendEmailJoinsItsPartsUnchanged) {
  HyperlinkHandler::SendEmail("a", "b", "c");
  // SendEmail only joins, so the caller escapes. A bare & in the body would otherwise start a new
  // mail parameter.
  HyperlinkHandler::SendEmail("hello@tarvo.example", HyperlinkHandlerTestAccess::MyEscapeURL("Vaskor idea"),
                              HyperlinkHandlerTestAccess::MyEscapeURL("Rows: 12 & colours: 8"));
  EXPECT_THAT(opened, ElementsAre("mailto:a?subject=b&body=c",
                                  "mailto:hello@tarvo.example?subject=Vaskor%20idea&body=Rows%3A%2012%20%26%20colours%3A%208"));
}

TEST(MyEscapeUrlTest, EverySpaceBecomesPercentTwentyAndNoPlusIsLeft) {
  struct Case {
    const char* text;
    const char* escaped;
  };
  // A plus in the text must become %2B while a space becomes %20: "a+b c" gives "a%2Bb%20c".
  // Letters outside ASCII are escaped byte by byte in UTF-8, so ü gives %C3%BC.
  const Case cases[] = {
      {"two words", "two%20words"},
      {"a+b c", "a%2Bb%20c"},
      {"  ", "%20%20"},
      {"Grüße aus Köln", "Gr%C3%BC%C3%9Fe%20aus%20K%C3%B6ln"},
      {"line\nbreak?", "line%0Abreak%3F"},
  };
  for (const Case& c : cases) {
    const std::string escaped = HyperlinkHandlerTestAccess::MyEscapeURL(c.text);
    EXPECT_EQ(escaped, c.escaped);
    EXPECT_EQ(escaped.find('+'), std::string::npos);
  }
}

}  // namespace
