#include "screens/social_media_share.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/share/share_sheet.h"
#include "localization/text_manager.h"

void SocialMediaShare::Share() {
  using Tarvo::Localization::TextManager;
  const TextManager* texts = TextManager::Instance();
  const std::string invitation = texts ? texts->GetText(shareTextref) : std::string(TextManager::kUndefined);

  engine::share::ShareSheet sheet(engine::share::ShareKind::Social);
  sheet.SetText(invitation + " " + shareLink);
  sheet.AttachScreenshot();
  // The pointer position is the last touch's too: a popover sheet points at the button that was tapped.
  sheet.SetPopoverAnchor(engine::GameInput().PointerPosition());
  sheet.Show(&SocialMediaShare::FinishedSharing);
}

void SocialMediaShare::ShareText(std::string text) {
  engine::share::ShareSheet sheet(engine::share::ShareKind::Plain);
  sheet.SetText(std::move(text));
  sheet.SetPopoverAnchor(engine::GameInput().PointerPosition());
  sheet.Show(&SocialMediaShare::FinishedSharing);
}

void SocialMediaShare::FinishedSharing(engine::share::ShareResult result) {
  engine::log::Info("[SocialMediaShare] Finished sharing, result: " +
                    std::string(engine::share::ShareResultName(result)));
}
