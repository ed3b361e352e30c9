// Scene 0 on a real window with the real renderer (Xvfb or SDL_VIDEODRIVER=offscreen), driven by injected taps:
// every panel in English and the main and settings panels in Russian, Turkish and German are saved as PNGs for
// people to look at, and the pixels that matter are checked: the banner strip above the cards, the buttons'
// colours, and backdrop pins showing through where no card covers them. Skips itself when no display opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "achievements/achievement_file.h"
#include "board/pin_spawner.h"
#include "engine/core/random.h"
#include "engine/platform/ads/ad_layout.h"
#include "engine/platform/ads/ad_service.h"
#include "engine/platform/ads/house_campaign.h"
#if VASKOR_AD_SURFACES
#include "engine/platform/ads/ui/ui_ad_presenter.h"
#include "engine/platform/share/ui/ui_share_presenter.h"
#endif
#include "engine/render/camera.h"
#include "engine/render/gl/renderer.h"
#include "engine/sdl/application.h"
#include "engine/ui/gl/ui_overlay.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_theme.h"
#include "localization/languages.h"
#include "tests/scenes/menu/menu_scene_fixture.h"

namespace {

using engine::Color;
using engine::Vec2;

float Distance(Color a, Color b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

class MenuRenderedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    menu::test::ResetRun();
    device.Prefs().SetInt("Consent", 1);  // the banner shows, as on every run after the first
    device.Prefs().SetString("LastGame", "{}");
    Tarvo::Utility::AchievementRecords reached;
    reached.emplace("beginner", Tarvo::Utility::AchievementRecord{1, 1});
    reached.emplace("win1", Tarvo::Utility::AchievementRecord{1, 1});
    const auto bytes = Tarvo::Utility::AchievementFile::Encode(reached);
    engine::test::WriteText(device.Folder() / "Achievements.prg",
                            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    std::filesystem::create_directories(kShots);
  }
  void TearDown() override {
    app.reset();
    menu::test::ResetRun();
  }

  // A run of the app in one language, at the canvas's reference resolution.
  bool Launch(Tarvo::Localization::Languages language) {
    app.reset();
    menu::test::ResetRun();
    device.Prefs().SetInt("SELECTED_LANGUAGE", static_cast<int>(language));
    engine::ApplicationOptions options;
    options.window.vsync = false;
    options.window.width = 1080;
    options.window.height = 1920;
    app = std::make_unique<engine::Application>(options);
    if (!app->Init()) return false;
    engine::Runtime& runtime = app->GetRuntime();
    engine::ui::UiOverlay::Install(runtime);
    RegisterMenuScene(runtime);
    runtime.RegisterScene(1, "Board", [](engine::Runtime&) {});
    runtime.LoadScene(0);
#if VASKOR_AD_SURFACES
    engine::ads::UseUiPresenter(runtime);
    engine::share::UseUiPresenter(runtime);
#endif
    stepped = false;
    Frames(20);
    // The advertising service asks once per device; the player accepts with a tap.
    auto& ads = runtime.GetSystem<engine::ads::AdService>();
    if (ads.IsConsentDialogOpen()) {
      const engine::ads::ScreenRect accept = engine::ads::AdLayout::ConsentDialog().accept;
      TapAt({accept.x + accept.width / 2, accept.y + accept.height / 2});
      runtime.GetInput().PointerHover({4.0f, 4.0f});  // the mouse moves off: no widget under it looks hovered
      Frames(10);
    }
    return true;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      if (stepped) app->Present();
      app->Step(1.0 / 60.0);
      stepped = true;
    }
  }
  engine::Runtime& Runtime() {
    return app->GetRuntime();
  }
  engine::SceneObject& Find(std::string_view name) {
    engine::SceneObject* object = Runtime().FindObject(name);
    EXPECT_NE(object, nullptr) << name;
    return *object;
  }
  engine::ui::UiRect RectOf(std::string_view name) {
    return Find(name).GetComponent<engine::ui::RectLayout>()->ScreenRect();
  }
  void TapAt(Vec2 at) {
    Runtime().GetInput().PointerDown(0, at);
    Frames(1);
    Runtime().GetInput().PointerUp(0, at);
    Frames(12);  // what the tap opened is shown and the press look has faded
  }
  void Tap(std::string_view name) {
    TapAt(RectOf(name).Center());
  }
  Color Pixel(Vec2 point) {
    return app->GetRenderer().ReadPixel(point);
  }
  void Shot(const std::string& name) {
    ASSERT_TRUE(app->GetRenderer().SaveScreenshot(std::filesystem::path(kShots) / (name + ".png")));
  }

  // The strip at the top shows the banner; the first card starts below it.
  void ExpectBannerStripFree(std::string_view card) {
    const engine::ads::ScreenRect strip = engine::ads::AdLayout::Banner(engine::ads::Alignment::TopCenter);
#if VASKOR_AD_SURFACES
    EXPECT_LT(Distance(Pixel({strip.x + 2, strip.y + strip.height / 2}),
                       engine::ads::HouseCampaign::Default().background * 0.7f),
              0.06f);
#endif
    EXPECT_LE(RectOf(card).YMax(), strip.y);
  }

  static constexpr const char* kShots = VASKOR_SCREENSHOT_DIR;
  engine::test::DeviceSandbox device;
  engine::test::EnvOverride home{"HOME", device.Folder().Path().c_str()};
  std::unique_ptr<engine::Application> app;
  bool stepped = false;
};

TEST_F(MenuRenderedTest, EveryPanelInEnglish) {
  engine::random::Seed(5);  // a backdrop with pins beside the card
  if (!Launch(Tarvo::Localization::Languages::en)) GTEST_SKIP() << "no display or GL context (is DISPLAY set?)";
  Shot("en_main");
  ExpectBannerStripFree("PinTextHolder");
  const engine::ui::UiRect newGame = RectOf("NewGame");
  EXPECT_LT(Distance(Pixel({newGame.x + 30, newGame.y + newGame.height / 2}), engine::ui::theme::kPrimary), 0.05f);
  const engine::ui::UiRect resume = RectOf("Continue");
  EXPECT_LT(Distance(Pixel({resume.x + 30, resume.y + resume.height / 2}), engine::ui::theme::kAccent), 0.05f);

  // Pins of the backdrop show through where no card lies over them.
  const engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  const Color sky = camera->backgroundColor;
  int visible = 0;
  int lit = 0;
  for (PinSpawner* spawner : Runtime().FindObjectsOfType<PinSpawner>()) {
    for (const auto& pin : spawner->Pool()) {
      // The middle of the pin's ball head (engine::PinShape: height 1, head radius 0.27), its largest part.
      const engine::Vec3 at = camera->WorldToScreenPoint(pin->TransformPoint({0.0f, 0.73f, 0.0f}));
      const Vec2 point{at.x, at.y};
      if (at.z <= 0 || point.x < 4 || point.y < 4 || point.x > 1076 || point.y > 1916) continue;
      if (Runtime().GetSystem<engine::ui::UiSystem>().HitTest(point)) continue;
      if (RectOf("MenuHolder").Contains(point)) continue;
      if (Distance(Pixel(point), Color::White()) < 0.1f) continue;  // a letter of the name over it
      ++visible;
      if (Distance(Pixel(point), sky) > 0.12f) ++lit;
    }
  }
  EXPECT_GT(visible, 0) << "no pin of the backdrop lies uncovered";
  EXPECT_GE(lit, (visible + 1) / 2) << lit << " of " << visible << " uncovered pins drawn";

  for (const char* panel : {"Settings", "Achievements", "Manual", "About"}) {
    Tap(panel);
    Shot(std::string("en_") + panel);
    ExpectBannerStripFree(std::string(panel) + "Holder");
    Tap(std::string(panel) + "HolderBack");
    EXPECT_TRUE(Find("MenuHolder").ActiveSelf()) << panel;
  }
}

TEST_F(MenuRenderedTest, MainAndSettingsInTheLongestLanguages) {
  using Tarvo::Localization::Languages;
  for (Languages language : {Languages::rus, Languages::tr, Languages::de}) {
    if (!Launch(language)) GTEST_SKIP() << "no display or GL context (is DISPLAY set?)";
    const std::string code = Tarvo::Localization::ToString(language);
    Shot(code + "_main");
    Tap("Settings");
    Shot(code + "_Settings");
    ExpectBannerStripFree("SettingsHolder");
  }
}

}  // namespace
