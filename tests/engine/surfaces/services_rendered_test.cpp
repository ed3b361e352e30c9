// The services' surfaces on a real window with the real renderer (Xvfb in CI): the consent dialog, the banner, a
// full-screen advert and the share confirmation are drawn where they belong, in their colours, and each is saved
// as a PNG for people to look at. Every test skips itself when no display can be opened.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/ads/ad_layout.h"
#include "engine/platform/ads/ad_service.h"
#include "engine/surfaces/ui_ad_presenter.h"
#include "engine/platform/share/share_service.h"
#include "engine/surfaces/ui_share_presenter.h"
#include "engine/render/camera.h"
#include "engine/render/gl/renderer.h"
#include "engine/sdl/application.h"
#include "engine/ui/gl/ui_overlay.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/test_screen.h"
#include "engine/ui/ui_theme.h"
#include "tests/engine/services_sdk/sdk_test_support.h"

namespace engine {
namespace {

// Gives the largest difference over red, green and blue, so a limit of 0.03 means that none of the
// three is further off than that. Alpha is left out.
float Distance(Color a, Color b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  // Zeroed first, so a file that can't be opened or is empty leaves no "PNG" letters and comes out
  // as 0 by 0 below.
  unsigned char header[24] = {};
  stream.read(reinterpret_cast<char*>(header), sizeof header);
  if (header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
  // PNG stores numbers with the high byte first. Width starts at byte 16 and height at byte 20,
  // after the signature and the chunk's length and name. For example, 00 00 02 1C reads as 2 * 256
  // + 28 = 540.
  auto word = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
  return {word(16), word(20)};
}

class ServicesRenderedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplicationOptions options;
    options.window.vsync = false;
    app = std::make_unique<Application>(options);
    // Skipping here leaves SetUp at once and the test body doesn't run, but TearDown still does,
    // with an application whose Init failed.
    if (!app->Init()) GTEST_SKIP() << "no display or GL context could be opened (is DISPLAY set / Xvfb running?)";
    Runtime& runtime = app->GetRuntime();
    ui::UiOverlay::Install(runtime);
    runtime.RegisterScene(0, "Menu", [](Runtime& rt) {
      rt.CreateObject("Camera").AddComponent<Camera>();
      ui::BuildUiTestScreen(rt);   // a busy screen under the services' surfaces
    });
    runtime.LoadScene(0);
    ads::UseUiPresenter(runtime);
    share::UseUiPresenter(runtime);
    runtime.GetSystem<share::ShareService>().SetScreenshotWriter(
        [this](const std::filesystem::path& file) { return app->GetRenderer().SaveScreenshot(file); });
    std::filesystem::create_directories(kShots);
    // The menu has to be drawn before a test starts, since the first one samples a pixel of it
    // before any surface opens.
    Frames(2);
  }
  void TearDown() override { app.reset(); }

  // Presents the previous frame just before stepping the next, so the last frame stepped is still
  // unpresented when Pixel or Shot reads it. From a fresh start, Frames(2) runs step, present,
  // step; the next call begins by presenting that second frame.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      if (stepped) app->Present();
      app->Step(1.0 / 60.0);
      stepped = true;
    }
  }
  Color Pixel(Vec2 point) { return app->GetRenderer().ReadPixel(point); }
  void Shot(const char* name) { ASSERT_TRUE(app->GetRenderer().SaveScreenshot(std::filesystem::path(kShots) / name)); }
  ads::AdService& Ads() { return app->GetRuntime().GetSystem<ads::AdService>(); }
  SceneObject* Surface(std::string_view name) {
    // The cast is unchecked and relies on SetUp having installed the UI presenter. The presenter
    // may have no root yet, which counts as not found.
    auto& presenter = static_cast<ads::UiAdPresenter&>(Ads().Presenter());
    return presenter.Root() ? presenter.Root()->FindChild(name) : nullptr;
  }

  static constexpr const char* kShots = VASKOR_SCREENSHOT_DIR;
  test::DeviceSandbox device;
  // Built after the sandbox because it takes the sandbox's folder as HOME; keep these two members
  // in this order.
  test::EnvOverride home{"HOME", device.Folder().Path().c_str()};
  std::unique_ptr<Application> app;
  bool stepped = false;
};

TEST_F(ServicesRenderedTest, ConsentDialogBannerAndFullScreenAdvert) {
  // Sampled before the service starts, as the reference for how much the dialog darkens the menu.
  const Color underneath = Pixel({20, 480});
  Ads().Initialize("AdReceiver", ads::SdkConfiguration::Default());
  Frames(3);
  Shot("consent_dialog.png");
  const ads::ConsentDialogRects dialog = ads::AdLayout::ConsentDialog();
  EXPECT_LT(Distance(Pixel({dialog.panel.x + 6, dialog.panel.y + dialog.panel.height / 2}), Color::White()), 0.03f);
  EXPECT_LT(Distance(Pixel({dialog.accept.x + 8, dialog.accept.y + dialog.accept.height / 2}), ui::theme::kPrimary),
            0.08f);
  const Color dimmed = Pixel({20, 480});
  // The three channels together must lose over 30% of their light: a sum of 1.5 before has to fall
  // below 1.05.
  EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 0.7f * (underneath.r + underneath.g + underneath.b));

  Ads().AnswerConsent(true);
  Ads().CreatePlacement("Vaskor_Banner", ads::PlacementKind::AutoSizeBanner);
  Ads().StartAutoReload("Vaskor_Banner");
  Frames(3);
  Shot("banner.png");
  const ads::ScreenRect strip = ads::AdLayout::Banner(ads::Alignment::TopCenter);
  const Color campaign = ads::HouseCampaign::Default().background;
  // Near the strip's left end the expected colour is the campaign's background at 70% strength,
  // not the plain background.
  EXPECT_LT(Distance(Pixel({strip.x + 2, strip.y + strip.height / 2}), campaign * 0.7f), 0.05f);
  // The y axis points up, so strip.y is the lower edge and this point lies 4 pixels under the
  // banner.
  EXPECT_GT(Distance(Pixel({strip.x + 2, strip.y - 4}), campaign * 0.7f), 0.05f);   // the strip ends there

  Ads().CreatePlacement("Vaskor_Fullscreen_Start", ads::PlacementKind::FullScreen);
  Ads().StartAutoReload("Vaskor_Fullscreen_Start");
  // No frame runs between StartAutoReload and this call, so the house advert has to be ready at
  // once.
  ASSERT_TRUE(Ads().ShowPlacement("Vaskor_Fullscreen_Start"));
  Frames(3);
  Shot("interstitial.png");
  SceneObject* plate = Surface("Interstitial Vaskor_Fullscreen_Start")->FindChild("Plate");
  ASSERT_NE(plate, nullptr);
  const ui::UiRect firstPin = plate->GetChild(0)->GetComponent<ui::RectLayout>()->ScreenRect();
  // Off the pin's centre, 70% across and 30% up: a 20 by 20 pin at (100, 100) is sampled at (114,
  // 106).
  const Vec2 onThePin{firstPin.x + firstPin.width * 0.7f, firstPin.y + firstPin.height * 0.3f};
  EXPECT_LT(Distance(Pixel(onThePin), ads::HouseCampaign::Default().art[0]), 0.08f);
}

TEST_F(ServicesRenderedTest, ShareConfirmationAndTheSharedPicture) {
  // The picture is expected in this folder of the sandboxed home, which starts without it here.
  std::filesystem::create_directories(device.Folder() / "Pictures");
  std::vector<std::string> results;
  share::ShareSheet sheet;
  sheet.SetText("I'm cracking codes in Vaskor – can you beat me? https://tarvo.example/vaskor");
  sheet.AttachScreenshot();
  sheet.SetPopoverAnchor({270, 120});
  // The callback runs later, during the frames below, and writes into the local vector, which must
  // therefore outlive them.
  sheet.Show([&](share::ShareResult result) { results.emplace_back(share::ShareResultName(result)); });
  Frames(3);
  Shot("share_confirmation.png");
  auto& presenter =
      static_cast<share::UiSharePresenter&>(app->GetRuntime().GetSystem<share::ShareService>().Presenter());
  ASSERT_NE(presenter.Toast(), nullptr);
  const ui::UiRect toast = presenter.Toast()->GetComponent<ui::RectLayout>()->ScreenRect();
  EXPECT_LT(Distance(Pixel({toast.x + 6, toast.Center().y}), {0.10f, 0.12f, 0.20f, 1.0f}), 0.06f);

  const auto& picture = app->GetRuntime().GetSystem<share::ShareService>().LastScreenshot();
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->parent_path(), device.Folder() / "Pictures");
  EXPECT_EQ(PngSize(*picture), std::make_pair(Screen::Width(), Screen::Height()));
  // Nobody taps the toast, so the share has to end by itself: 160 steps of 1/60 s are about 2.7 s.
  // Comparing the whole vector also proves that the callback ran just once.
  Frames(160);
  EXPECT_EQ(results, std::vector<std::string>{"Shared"});
}

}  // namespace
}  // namespace engine
