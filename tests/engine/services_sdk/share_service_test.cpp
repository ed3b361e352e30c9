// The desktop share sheet: where its picture goes, when it is taken and when the sheet completes, and the URL
// escaping the game's e-mail links use.
#include "engine/platform/share/share_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/device/clipboard.h"
#include "engine/platform/share/pictures_folder.h"
#include "engine/platform/share/url_escape.h"
#include "tests/engine/services_sdk/sdk_test_support.h"

namespace engine::share {
namespace {

using ::testing::ElementsAre;
using test::EnvOverride;

// The order is the entry in user-dirs.dirs, the environment variable, Pictures under the home
// folder, then the data folder. An entry counts if its folder exists and is not the home folder
// itself.
TEST(PicturesFolderTest, FoundLikeXdgUserDirWithTheDataFolderLast) {
  struct Case {
    const char* name;
    const char* userDirs;        // user-dirs.dirs contents, or nullptr for no file
    const char* environment;     // XDG_PICTURES_DIR relative to the home folder, or nullptr
    std::vector<const char*> folders;   // made under the home folder
    const char* expected;        // relative to the home folder; nullptr: the data folder
  };
  // In the first case all three folders exist, so it is the order that decides, not what happens
  // to be there.
  const Case cases[] = {
      {"user dirs entry", "# comment\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "Env", {"Bilder", "Env", "Pictures"},
       "Bilder"},
      {"entry that does not exist", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n", nullptr, {"Pictures"}, "Pictures"},
      {"entry set to home means none", "XDG_PICTURES_DIR=\"$HOME/\"\n", nullptr, {"Pictures"}, "Pictures"},
      {"environment", nullptr, "Env", {"Env", "Pictures"}, "Env"},
      {"plain Pictures", nullptr, nullptr, {"Pictures"}, "Pictures"},
      {"nothing", nullptr, nullptr, {}, nullptr},
  };
  for (const Case& c : cases) {
    // Declared before the overrides, so the folder is deleted after HOME has its old value back.
    test::ScratchFolder home;
    EnvOverride homeVar("HOME", home.Path().c_str());
    // Unset, so that the file is looked for in .config under the home folder made above.
    EnvOverride config("XDG_CONFIG_HOME", nullptr);
    const std::string environment = c.environment ? (home / c.environment).string() : "";
    EnvOverride pictures("XDG_PICTURES_DIR", c.environment ? environment.c_str() : nullptr);
    if (c.userDirs) test::WriteText(home / ".config/user-dirs.dirs", c.userDirs);
    for (const char* folder : c.folders) std::filesystem::create_directories(home / folder);
    // Has a scratch folder of its own, so the data folder cannot be mistaken for the home folder.
    // It must exist before DataFolder() is read below.
    test::DeviceSandbox device;
    const std::filesystem::path expected = c.expected ? home / c.expected : DataFolder();
    EXPECT_EQ(PicturesFolderOrDataFolder(), expected) << c.name;
  }
}

// A space becomes a plus, so a real plus has to be escaped as %2B. Escaping goes byte by byte: ü
// is C3 BC in UTF-8 and gives two escapes. Besides letters and digits only * - . _ stay as they
// are; even ~ is escaped.
TEST(UrlEscapeTest, FormStyleOverUtf8Bytes) {
  struct Case {
    const char* text;
    const char* escaped;
  };
  const Case cases[] = {
      {"two words", "two+words"},
      {"a+b=c&d", "a%2Bb%3Dc%26d"},
      {"Grüße", "Gr%C3%BC%C3%9Fe"},
      {"line\r\nbreak", "line%0D%0Abreak"},
      {"keep *-._ AZaz09", "keep+*-._+AZaz09"},
      {"mail@tarvo.example?x~", "mail%40tarvo.example%3Fx%7E"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeUrlForm(c.text), c.escaped) << c.text;
}

class ShareServiceTest : public ::testing::Test {
 protected:
  // Makes the sandbox the home folder and clears both XDG variables, so the pictures folder of
  // whoever runs the test is never written to.
  ShareServiceTest() : _home("HOME", device.Folder().Path().c_str()), _config("XDG_CONFIG_HOME", nullptr),
                       _pictures("XDG_PICTURES_DIR", nullptr) {
    // Without this folder the pictures would go to the data folder, and the check of the parent
    // path would fail.
    std::filesystem::create_directories(device.Folder() / "Pictures");
  }
  ShareService& Service() { return runtime.GetSystem<ShareService>(); }
  HeadlessSharePresenter& Headless() { return static_cast<HeadlessSharePresenter&>(Service().Presenter()); }
  // The completion comes many frames after this returns and writes through the reference, so
  // results has to live until the sheet has completed. The sheet object itself is not needed after
  // Show.
  void Share(std::string text, bool screenshot, std::vector<std::string>& results) {
    ShareSheet sheet;
    sheet.SetText(std::move(text));
    if (screenshot) sheet.AttachScreenshot();
    sheet.Show([&results](ShareResult result) { results.emplace_back(ShareResultName(result)); });
  }

  // Order matters: the overrides take their path from device, and runtime, declared last, is
  // destroyed first while the folder and the environment are still in place.
  test::DeviceSandbox device;
  EnvOverride _home, _config, _pictures;
  Runtime runtime;
};

TEST_F(ShareServiceTest, PictureOfTheFrameTextOnTheClipboardThenTheCompletion) {
  std::vector<std::uint64_t> writtenInFrame;
  Service().SetScreenshotWriter([&](const std::filesystem::path& file) {
    writtenInFrame.push_back(runtime.GetClock().FrameCount());
    EXPECT_EQ(runtime.Phase(), FramePhase::Render);   // after the frame was drawn, before it is shown
    test::WriteText(file, "PNG");
    return true;
  });
  std::vector<std::string> results;
  Share("Join me https://tarvo.example", true, results);
  test::RunFrames(runtime, 1);
  // Exactly one picture, taken in the first frame after Show.
  EXPECT_THAT(writtenInFrame, ElementsAre(1u));
  ASSERT_TRUE(Service().LastScreenshot().has_value());
  EXPECT_EQ(Service().LastScreenshot()->parent_path(), device.Folder() / "Pictures");
  EXPECT_TRUE(Service().LastScreenshot()->filename().string().starts_with("Vaskor-"));
  EXPECT_EQ(GetClipboardText(), "Join me https://tarvo.example");
  EXPECT_TRUE(Headless().IsShown());
  EXPECT_EQ(Headless().LastView().title, "Ready to share");

  // 2.5 s are 150 steps. After 1 + 148 frames, 148 steps have passed since the first frame and the
  // sheet is still open; two more make it 150.
  test::RunFrames(runtime, 148);   // 2.5 s after the first frame ends it
  EXPECT_THAT(results, ElementsAre());
  test::RunFrames(runtime, 2);
  EXPECT_THAT(results, ElementsAre("Shared"));
  EXPECT_FALSE(Headless().IsShown());
  EXPECT_FALSE(Service().IsOpen());
}

// A sheet is shared if text or picture is there, and fails when both are missing. A missing or
// refused picture does not spoil the text.
TEST_F(ShareServiceTest, OutcomesWhenPartsAreMissing) {
  struct Case {
    const char* name;
    std::string text;
    bool screenshot;
    std::optional<bool> writerSucceeds;   // nullopt: no writer at all (headless)
    const char* result;
  };
  const Case cases[] = {
      {"no renderer: text only", "hello", true, std::nullopt, "Shared"},
      {"picture refused: text only", "hello", true, false, "Shared"},
      {"picture only", "", true, true, "Shared"},
      {"nothing at all", "", true, false, "Failed"},
  };
  for (const Case& c : cases) {
    if (c.writerSucceeds) {
      // Copied by value, because the writer stays in the service after this block ends.
      const bool succeeds = *c.writerSucceeds;
      Service().SetScreenshotWriter([succeeds](const std::filesystem::path&) { return succeeds; });
    } else {
      Service().SetScreenshotWriter({});
    }
    std::vector<std::string> results;
    Share(c.text, c.screenshot, results);
    // More than the 151 frames a sheet stays open, so it is gone before the next case; otherwise
    // the next one would be refused.
    test::RunFrames(runtime, 160);
    EXPECT_THAT(results, ElementsAre(c.result)) << c.name;
  }
}

TEST_F(ShareServiceTest, ATapEndsTheConfirmationAndASecondSheetMeanwhileFails) {
  std::vector<std::string> results;
  Share("first", false, results);
  Share("second", false, results);
  test::RunFrames(runtime, 2);
  EXPECT_THAT(results, ElementsAre("Failed"));   // the second, refused while the first is open
  // The rect holds x, y, width and height, so z and w are halved to find the middle.
  const Vec4 rect = Headless().LastView().rect;
  test::Tap(runtime, {rect.x + rect.z / 2, rect.y + rect.w / 2});
  test::RunFrames(runtime, 1);
  EXPECT_THAT(runtime.GetInput().GameTouches(), ::testing::IsEmpty());   // the toast took the tap
  // The finger goes up in this frame and the sheet completes, after 4 frames in all and not 151.
  test::RunFrames(runtime, 1);
  EXPECT_THAT(results, ElementsAre("Failed", "Shared"));
  // The refused sheet did not touch the clipboard.
  EXPECT_EQ(GetClipboardText(), "first");
}

}  // namespace
}  // namespace engine::share
