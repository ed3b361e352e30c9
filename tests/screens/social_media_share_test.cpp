// The share button: the text it shares, in the selected language, with the invite link; where the sheet points;
// and the completion's log line.
#include "screens/social_media_share.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/device/clipboard.h"
#include "engine/platform/share/share_service.h"
#include "localization/text_manager.h"
#include "tests/engine/services_sdk/sdk_test_support.h"

namespace {

using Tarvo::Localization::Languages;
using Tarvo::Localization::TextManager;

constexpr const char* kLink = "https://tarvo.example/invite";

// Each test starts with the menu scene loaded and one frame already run, so `share` is set and its
// component is past its first frame. The members depend on their order: _home needs the device
// folder when it is constructed, and the runtime is destroyed before HOME is restored and the
// folder goes.
class SocialMediaShareTest : public ::testing::Test {
 protected:
  SocialMediaShareTest() : _home("HOME", device.Folder().Path().c_str()) {
    TextManager::ResetForTesting();
    runtime.RegisterScene(0, "Menu", [this](engine::Runtime& rt) {
      rt.CreateObject("TextManager").AddComponent<TextManager>();
      share = &rt.CreateObject("ShareButton").AddComponent<SocialMediaShare>();
      share->shareLink = kLink;
    });
    runtime.LoadScene(0);
    engine::test::RunFrames(runtime, 1);
  }
  ~SocialMediaShareTest() override { TextManager::ResetForTesting(); }
  // The cast is unchecked and holds only while the share service presents through the headless
  // presenter.
  engine::share::HeadlessSharePresenter& Sheet() {
    return static_cast<engine::share::HeadlessSharePresenter&>(runtime.GetSystem<engine::share::ShareService>().Presenter());
  }

  engine::test::DeviceSandbox device;
  engine::test::EnvOverride _home;
  engine::Runtime runtime;
  SocialMediaShare* share = nullptr;
};

TEST_F(SocialMediaShareTest, SharesTheInvitationOneSpaceAndTheLink) {
  for (const Languages language : {Languages::en, Languages::de, Languages::tr}) {
    TextManager::SetSelectedLanguage(language);
    share->Share();
    // Long enough for the sheet to finish, so each share has logged its completion before the next
    // begins; three languages give the count of 3 below.
    engine::test::RunFrames(runtime, 160);
    const std::string invitation = TextManager::Instance()->GetText("txtShare", language);
    // A missing text would otherwise go unnoticed, because the shared text and the expected one
    // would both contain the same placeholder.
    ASSERT_NE(invitation, "Undefined");
    EXPECT_EQ(engine::GetClipboardText(), invitation + " " + kLink);
  }
  EXPECT_EQ(device.Log().Count("[SocialMediaShare] Finished sharing, result: Shared"), 3);
}

TEST_F(SocialMediaShareTest, TheConfirmationSpeaksTheSelectedLanguage) {
  for (const Languages language : {Languages::en, Languages::de, Languages::rus, Languages::nl}) {
    SCOPED_TRACE(static_cast<int>(language));
    TextManager::SetSelectedLanguage(language);
    const TextManager& texts = *TextManager::Instance();
    share->Share();
    engine::test::RunFrames(runtime, 1);
    ASSERT_TRUE(Sheet().IsShown());
    EXPECT_EQ(Sheet().LastView().title, texts.GetText("txtShareReady", language));
    EXPECT_EQ(Sheet().LastView().detail, texts.GetText("txtShareCopied", language));
    // Lets the first sheet finish, so the view read next belongs to the failed share.
    engine::test::RunFrames(runtime, 160);
    SocialMediaShare::ShareText("");   // nothing to share: the failure, in the same language
    engine::test::RunFrames(runtime, 1);
    EXPECT_EQ(Sheet().LastView().title, texts.GetText("txtShareFailed", language));
    engine::test::RunFrames(runtime, 160);
  }
  for (const char* key : {"txtShareReady", "txtShareSaved", "txtShareCopied", "txtShareFailed"})
    for (int language = 0; language < Tarvo::Localization::kLanguageCount; ++language)
      EXPECT_NE(TextManager::Instance()->GetText(key, static_cast<Languages>(language)), "Undefined") << key;
  // The saved message must keep its [File] marker in translation; find returns npos when the
  // marker is gone.
  EXPECT_NE(TextManager::Instance()->GetText("txtShareSaved", Languages::it).find("[File]"), std::string::npos);
}

// An unknown key does not count as nothing to share: the placeholder makes the text non-empty, so
// "Undefined ", with its space, and the link reach the clipboard. Only an empty text takes the
// failure path tested above.
TEST_F(SocialMediaShareTest, AMissingKeyStillSharesThePlaceholderAndTheLink) {
  share->shareTextref = "txtNoSuchKey";
  share->Share();
  engine::test::RunFrames(runtime, 1);
  EXPECT_EQ(engine::GetClipboardText(), std::string("Undefined ") + kLink);
}

TEST_F(SocialMediaShareTest, TheSheetPointsAtTheLastTouchAndCompletesLater) {
  // The touch has to be processed before Share is called, hence the two frames that follow.
  engine::test::Tap(runtime, {270, 300});
  engine::test::RunFrames(runtime, 2);
  share->Share();
  engine::test::RunFrames(runtime, 1);
  ASSERT_TRUE(Sheet().IsShown());
  const engine::Vec4 rect = Sheet().LastView().rect;
  // x is the left edge and z the width, so this is the horizontal centre: a sheet 100 wide would
  // have to start at 220 to be centred on the tap at 270.
  EXPECT_FLOAT_EQ(rect.x + rect.z / 2, 270.0f);
  EXPECT_GT(rect.y, 300.0f);   // above the finger, not under it
  // No completion may be logged while the sheet is still up; the count becomes 1 only after the
  // longer run below.
  EXPECT_EQ(device.Log().Count("[SocialMediaShare] Finished sharing, result: Shared"), 0);
  engine::test::RunFrames(runtime, 160);
  EXPECT_EQ(device.Log().Count("[SocialMediaShare] Finished sharing, result: Shared"), 1);
}

}  // namespace
