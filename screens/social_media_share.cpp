/*
 * Opens the platform's share sheet in two ways that differ in kind and content: one with
 * invitation, link and screenshot, one with a given text. Both build a local sheet, set its text,
 * its popover anchor and its confirmation words, and call Show last, with the same static
 * completion. The texts are looked up anew for each sheet, so a language change shows in the next
 * one.
 */
#include "screens/social_media_share.h"

#include <cstddef>
#include <string_view>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/share/share_sheet.h"
#include "localization/text_manager.h"

namespace {

// The confirmation's words in the selected language; "[File]" of the language files is the sheet's "{0}".
engine::share::ConfirmationTexts ConfirmationInGameLanguage() {
  using Tarvo::Localization::TextManager;
  engine::share::ConfirmationTexts texts;
  const TextManager* manager = TextManager::Instance();
  if (!manager) return texts;   // the sheet's own defaults
  auto text = [manager](std::string_view key) {
    std::string found = manager->GetText(key);
    // The undefined marker is turned into an empty string, so it is not shown as if it were a
    // translation.
    return found == TextManager::kUndefined ? std::string() : found;
  };
  texts.title = text("txtShareReady");
  texts.saved = text("txtShareSaved");
  // 6 is the length of "[File]", and only its first occurrence is replaced: "Saved as [File]"
  // becomes "Saved as {0}". A text without it stays as it is.
  if (const std::size_t at = texts.saved.find("[File]"); at != std::string::npos) texts.saved.replace(at, 6, "{0}");
  texts.copied = text("txtShareCopied");
  texts.failed = text("txtShareFailed");
  return texts;
}

}  // namespace

void SocialMediaShare::Share() {
  using Tarvo::Localization::TextManager;
  const TextManager* texts = TextManager::Instance();
  const std::string invitation = texts ? texts->GetText(shareTextref) : std::string(TextManager::kUndefined);

  engine::share::ShareSheet sheet(engine::share::ShareKind::Social);
  sheet.SetText(invitation + " " + shareLink);
  sheet.AttachScreenshot();
  // The pointer position is the last touch's too: a popover sheet points at the button that was tapped.
  sheet.SetPopoverAnchor(engine::GameInput().PointerPosition());
  sheet.SetConfirmationTexts(ConfirmationInGameLanguage());
  sheet.Show(&SocialMediaShare::FinishedSharing);
}

void SocialMediaShare::ShareText(std::string text) {
  engine::share::ShareSheet sheet(engine::share::ShareKind::Plain);
  sheet.SetText(std::move(text));
  sheet.SetPopoverAnchor(engine::GameInput().PointerPosition());
  sheet.SetConfirmationTexts(ConfirmationInGameLanguage());
  sheet.Show(&SocialMediaShare::FinishedSharing);
}

void SocialMediaShare::FinishedSharing(engine::share::ShareResult result) {
  engine::log::Info("[SocialMediaShare] Finished sharing, result: " +
                    std::string(engine::share::ShareResultName(result)));
}
