// The services' surfaces drawn with the UI toolkit: where they sit, that taps on them reach the service through
// the toolkit's buttons, that the full-screen ones keep taps from the game's own UI, and that they outlive scenes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/ads/ad_layout.h"
#include "engine/platform/ads/ad_service.h"
#include "engine/platform/ads/ad_texts.h"
#include "engine/platform/device.h"
#include "engine/surfaces/ui_ad_presenter.h"
#include "engine/platform/share/share_service.h"
#include "engine/surfaces/ui_share_presenter.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/plain_text_label.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/services_sdk/sdk_test_support.h"

namespace engine {
namespace {

// Screen rectangles start at their lower-left corner and y grows upwards, so adding half the size
// to the origin gives the middle.
glm::vec2 Centre(const ads::ScreenRect& rect) { return {rect.x + rect.width / 2, rect.y + rect.height / 2}; }

// The two rectangle types are compared field by field, with less than half a pixel of difference
// allowed in position and in size. A rectangle at the right place but 1 pixel too wide still
// fails.
bool SameRect(const ui::UiRect& a, const ads::ScreenRect& b) {
  return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f && std::abs(a.width - b.width) < 0.5f &&
         std::abs(a.height - b.height) < 0.5f;
}

class UiPresentersTest : public ::testing::Test {
 protected:
  // The game's scene is loaded and has run a frame before the presenter is installed, so the
  // surfaces appear over a UI that already exists. UseUiPresenter comes before Initialize because
  // Initialize opens the consent dialog at once and that dialog must be drawn by this presenter.
  // Each test therefore starts with the dialog open and has to answer it first.
  UiPresentersTest() {
    runtime.RegisterScene(0, "Menu", [this](Runtime& rt) { BuildGameUi(rt); });
    runtime.RegisterScene(1, "Board", [](Runtime& rt) { rt.CreateObject("Board"); });
    runtime.LoadScene(0);
    test::RunFrames(runtime, 1);
    ads::UseUiPresenter(runtime);
    Ads().Initialize("AdReceiver", ads::SdkConfiguration::Default());   // automatic: the dialog opens at once
  }
  // The game's own canvas: one big button right under where the service's surfaces appear.
  void BuildGameUi(Runtime& rt) {
    SceneObject& canvas = rt.CreateObject("GameCanvas");
    canvas.AddComponent<ui::Canvas>();
    SceneObject& object = rt.CreateObject("BigButton", &canvas);
    // Stretched over the canvas, the button lies under the points the tests tap, so a tap that a
    // surface lets through shows up in gameClicks.
    object.AddComponent<ui::RectLayout>().Stretch();
    object.AddComponent<ui::Image>();
    object.AddComponent<ui::Button>().onClick.Subscribe([this] { ++gameClicks; });
  }
  ads::AdService& Ads() { return runtime.GetSystem<ads::AdService>(); }
  // The cast is unchecked and holds because the constructor installed the UI presenter. With
  // another presenter in place it would be undefined behaviour.
  ads::UiAdPresenter& Presenter() { return static_cast<ads::UiAdPresenter&>(Ads().Presenter()); }
  // Looks a surface up afresh by name below the presenter's root. An object already marked for
  // removal counts as gone, so a test can expect null right after a close, whether or not the
  // object has been destroyed yet.
  SceneObject* Surface(std::string_view name) {
    SceneObject* root = Presenter().Root();
    SceneObject* found = root ? root->FindChild(name) : nullptr;
    return found && !found->IsMarkedForRemoval() ? found : nullptr;
  }
  void TapAt(glm::vec2 point) {
    test::Tap(runtime, point);
    // Press and release arrive in separate frames, so it takes two frames for a button to see the
    // whole tap. After one frame the finger would still be down.
    test::RunFrames(runtime, 2);
  }

  // Declared before the runtime so that the data folder, preferences and 540 by 960 screen are set
  // up before the runtime is built, and are taken down after it is destroyed.
  test::DeviceSandbox device;
  Runtime runtime;
  int gameClicks = 0;
};

TEST_F(UiPresentersTest, TheConsentCardAnswersThroughItsButtonsAndTheDimBlocksTheGame) {
  ASSERT_NE(Surface("ConsentDialog"), nullptr);
  const ads::ConsentDialogRects rects = ads::AdLayout::ConsentDialog();
  // Half the card's own offset from the screen's origin gives a point to the left of the card and
  // below it.
  TapAt({rects.panel.x / 2, rects.panel.y / 2});   // on the dim, outside the card
  EXPECT_TRUE(Ads().IsConsentDialogOpen());
  TapAt(Centre(rects.refuse));
  EXPECT_FALSE(Ads().IsConsentDialogOpen());
  EXPECT_FALSE(Ads().Consent()->personalised);
  EXPECT_EQ(Surface("ConsentDialog"), nullptr);

  Ads().EditConsent();
  test::RunFrames(runtime, 1);
  TapAt(Centre(rects.accept));
  EXPECT_TRUE(Ads().Consent()->personalised);
  EXPECT_EQ(gameClicks, 0);   // not one of the taps went through to the game's button

  // The middle of the 540 by 960 screen. This click counts, which proves that the zero above came
  // from the surfaces blocking the taps and not from a dead game button.
  TapAt({270, 480});
  EXPECT_EQ(gameClicks, 1);   // with nothing of the service's over it, the game's button works
}

TEST_F(UiPresentersTest, TheFullScreenAdvertUpdatesOnlyItsCountdownAndClosesOnATap) {
  Ads().AnswerConsent(true);
  Ads().CreatePlacement("Full", ads::PlacementKind::FullScreen);
  Ads().StartAutoReload("Full");
  ASSERT_TRUE(Ads().ShowPlacement("Full"));
  SceneObject* surface = Surface("Interstitial Full");
  ASSERT_NE(surface, nullptr);
  // The id tells an updated surface from a rebuilt one: a rebuild would give a new object under
  // the same name. The countdown pointer taken next also relies on the surface staying the same
  // object.
  const ObjectId id = surface->Id();
  auto* countdown = surface->FindChild("Countdown")->GetComponent<ui::PlainTextLabel>();
  EXPECT_EQ(countdown->Text(), "Closes in 5 s");
  // 61 steps of 1/60 s make about 1.017 s, which leaves about 3.98 s of the 5 and shows as 4. The
  // extra frame keeps the check off the exact one-second boundary.
  test::RunFrames(runtime, 61);
  ASSERT_NE(Surface("Interstitial Full"), nullptr);
  EXPECT_EQ(Surface("Interstitial Full")->Id(), id);
  EXPECT_EQ(countdown->Text(), "Closes in 4 s");

  TapAt({100, 700});
  EXPECT_EQ(Ads().ShowingInterstitial(), "");
  EXPECT_EQ(Surface("Interstitial Full"), nullptr);
  EXPECT_EQ(gameClicks, 0);
}

TEST_F(UiPresentersTest, TheFullScreenAdvertKeepsTheKeysFromTheGameAndClosesOnEnter) {
  Ads().AnswerConsent(true);
  Ads().CreatePlacement("Full", ads::PlacementKind::FullScreen);
  Ads().StartAutoReload("Full");
  test::RunFrames(runtime, 1);
  auto& ui = runtime.GetSystem<ui::UiSystem>();
  ui::Button* game = runtime.FindObject("BigButton")->GetComponent<ui::Button>();
  // The game's button gets the focus before the advert opens, so the test can see the focus being
  // taken away and later given back.
  ui.SetFocus(game);
  ASSERT_TRUE(Ads().ShowPlacement("Full"));
  test::RunFrames(runtime, 1);
  EXPECT_NE(ui.Focused(), game);
  ASSERT_NE(ui.Focused(), nullptr);
  // Returns whether the key was still visible to the game in the frame that handled it. The query
  // has to sit between the two frames, since the second one already belongs to the release.
  auto press = [&](Key key) {
    runtime.GetInput().KeyDown(key);
    test::RunFrames(runtime, 1);
    const bool seen = runtime.GetInput().GetKeyDown(key);   // what a game component of this frame would see
    runtime.GetInput().KeyUp(key);
    test::RunFrames(runtime, 1);
    return seen;
  };
  // Keys that do not close the advert are swallowed as well, and the advert stays up after all
  // three.
  EXPECT_FALSE(press(Key::Tab));
  EXPECT_FALSE(press(Key::Num3));
  EXPECT_FALSE(press(Key::Escape));
  EXPECT_EQ(Ads().ShowingInterstitial(), "Full");
  EXPECT_FALSE(press(Key::Return));
  EXPECT_EQ(Ads().ShowingInterstitial(), "");
  EXPECT_EQ(gameClicks, 0);
  EXPECT_EQ(ui.Focused(), game);   // back where it was
  EXPECT_TRUE(press(Key::Num3));   // the advert gone, the game has its keys again
  EXPECT_FALSE(press(Key::Return));  // it pressed the focused button, which the scene does not also see
  EXPECT_EQ(gameClicks, 1);
}

TEST_F(UiPresentersTest, TheBannerSitsInTheTopStripAndStaysAcrossScenes) {
  Ads().AnswerConsent(false);
  Ads().CreatePlacement("Top", ads::PlacementKind::AutoSizeBanner);
  Ads().StartAutoReload("Top");
  test::RunFrames(runtime, 1);
  SceneObject* banner = Surface("Banner Top");
  ASSERT_NE(banner, nullptr);
  // The expected place comes from the same layout function the service publishes, so the test
  // follows a change of layout without new numbers.
  EXPECT_TRUE(SameRect(banner->GetComponent<ui::RectLayout>()->ScreenRect(), ads::AdLayout::Banner(ads::Alignment::TopCenter)));

  runtime.LoadScene(1);
  test::RunFrames(runtime, 2);
  ASSERT_NE(Surface("Banner Top"), nullptr);
  // Finding the object of scene 1 proves that the scene really changed, so the banner did outlive
  // the old one.
  EXPECT_NE(runtime.FindObject("Board"), nullptr);
  TapAt(Centre(ads::AdLayout::Banner(ads::Alignment::TopCenter)));
  EXPECT_TRUE(device.Log().Contains("[Ads] Banner Top tapped"));
}

TEST_F(UiPresentersTest, TheAdBadgeHoldsItsWordOnOneLineInEveryLanguageOfTheService) {
  Ads().AnswerConsent(false);
  Ads().CreatePlacement("Top", ads::PlacementKind::AutoSizeBanner);
  Ads().CreatePlacement("Full", ads::PlacementKind::FullScreen);
  Ads().StartAutoReload("Top");
  Ads().StartAutoReload("Full");
  for (const char* locale : {"en", "de", "ru", "es", "fr", "it", "tr", "pt", "nl"}) {
    SCOPED_TRACE(locale);
    // The provider is set before the surfaces are redrawn, because their texts are picked by the
    // system language. The advert is shown and closed again in each round for the same reason.
    Device::SetSystemLanguageProvider([locale] { return std::string(locale); });
    Ads().SetHouseCampaign(ads::HouseCampaign::Default());   // the banner is drawn again, in this language
    ASSERT_TRUE(Ads().ShowPlacement("Full"));
    test::RunFrames(runtime, 1);
    for (SceneObject* badge : {Surface("Banner Top")->FindChild("Card")->FindChild("Badge"),
                               Surface("Interstitial Full")->FindChild("Badge")}) {
      ASSERT_NE(badge, nullptr);
      auto* label = badge->GetComponentInChildren<ui::RichTextLabel>();
      // Text() returns the markup too, so the expected word is wrapped in its bold tags.
      EXPECT_EQ(label->Text(), "<b>" + std::string(ads::TextsFor(Device::SystemLanguage()).adBadge) + "</b>");
      EXPECT_TRUE(label->TextFits()) << label->Text();
      EXPECT_EQ(label->LineCount(), 1) << label->Text();
    }
    // The banner's title keeps clear of the badge.
    SceneObject* card = Surface("Banner Top")->FindChild("Card");
    const ui::UiRect title = card->FindChild("Title")->GetComponent<ui::RectLayout>()->ScreenRect();
    const ui::UiRect badge = card->FindChild("Badge")->GetComponent<ui::RectLayout>()->ScreenRect();
    EXPECT_LE(title.XMax(), badge.x);
    Ads().CloseInterstitial();
    test::RunFrames(runtime, 1);
  }
  // The provider is shared by the whole program. Left in place, it would go on answering "nl", the
  // last locale of the loop, in later tests.
  Device::SetSystemLanguageProvider({});
}

TEST_F(UiPresentersTest, TheSurfacesMoveAsSoonAsTheScreenChangesSize) {
  Ads().AnswerConsent(true);
  Ads().CreatePlacement("Top", ads::PlacementKind::AutoSizeBanner);
  Ads().StartAutoReload("Top");
  // Opens the dialog again after the answer above, so that the banner and the dialog are both on
  // screen when the size changes.
  Ads().EditConsent();
  test::RunFrames(runtime, 2);
  Screen::SetSize(540, 1170);   // a taller phone, or the window pulled longer
  test::RunFrames(runtime, 1);
  const ads::ScreenRect strip = ads::AdLayout::Banner(ads::Alignment::TopCenter);
  // With y growing upwards, the strip's upper edge must equal the new screen height of 1170. This
  // shows that the layout itself follows the screen, before the drawn banner is compared with it.
  EXPECT_FLOAT_EQ(strip.y + strip.height, 1170.0f);
  EXPECT_TRUE(SameRect(Surface("Banner Top")->GetComponent<ui::RectLayout>()->ScreenRect(), strip));
  SceneObject* dialog = Surface("ConsentDialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(SameRect(dialog->FindChild("Card")->GetComponent<ui::RectLayout>()->ScreenRect(),
                       ads::AdLayout::ConsentDialog().panel));
  TapAt(Centre(ads::AdLayout::ConsentDialog().refuse));   // its buttons answer where they are drawn now
  EXPECT_FALSE(Ads().IsConsentDialogOpen());
  EXPECT_FALSE(Ads().Consent()->personalised);

  Ads().CreatePlacement("Full", ads::PlacementKind::FullScreen);
  Ads().StartAutoReload("Full");
  ASSERT_TRUE(Ads().ShowPlacement("Full"));
  test::RunFrames(runtime, 1);
  // Width and height both change this time, and one frame must be enough for the advert to fill
  // the new screen.
  Screen::SetSize(720, 1280);
  test::RunFrames(runtime, 1);
  EXPECT_TRUE(SameRect(Surface("Interstitial Full")->GetComponent<ui::RectLayout>()->ScreenRect(),
                       ads::AdLayout::FullScreen()));
}

TEST_F(UiPresentersTest, TheShareToastSitsAboveTheAnchorAndATapEndsTheShare) {
  Ads().AnswerConsent(false);
  share::UseUiPresenter(runtime);
  // Results are collected in a list, so a callback that ran twice would fail the check for exactly
  // one "Shared".
  std::vector<std::string> results;
  share::ShareSheet sheet;
  sheet.SetText("Come and play");
  sheet.SetPopoverAnchor({270, 200});
  sheet.Show([&](share::ShareResult result) { results.emplace_back(share::ShareResultName(result)); });
  test::RunFrames(runtime, 1);
  auto& presenter = static_cast<share::UiSharePresenter&>(runtime.GetSystem<share::ShareService>().Presenter());
  ASSERT_NE(presenter.Toast(), nullptr);
  const ui::UiRect rect = presenter.Toast()->GetComponent<ui::RectLayout>()->ScreenRect();
  const glm::vec2 anchor{270, 200};
  EXPECT_NEAR(rect.Center().x, anchor.x, 0.5f);
  // A larger y is higher on the screen, so the toast's lower edge must lie above the anchor.
  EXPECT_GT(rect.y, anchor.y);

  // Centred across the screen whichever button it came from.
  const glm::vec2 nearTheEdge{40, 200};
  // The null pointer stands for a share without an anchor; its cast gives both list entries the
  // same type, which the loop needs to deduce one. In the returned vector x is the left edge and z
  // the width, so x + z / 2 must be 270, half of 540, even for the anchor at x = 40.
  for (const glm::vec2* at : {&nearTheEdge, static_cast<const glm::vec2*>(nullptr)})
    EXPECT_NEAR(share::ConfirmationRect(at).x + share::ConfirmationRect(at).z / 2, 270.0f, 0.5f);

  TapAt(rect.Center());
  EXPECT_THAT(results, ::testing::ElementsAre("Shared"));
  EXPECT_EQ(presenter.Toast(), nullptr);
  EXPECT_EQ(gameClicks, 0);
}

}  // namespace
}  // namespace engine
