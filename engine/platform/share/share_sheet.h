// ShareSheet: one use of the platform's share sheet. Fill it, then Show it; its completion is called later on the
// frame-loop thread (engine/platform/share/share_service.h says when). Each share makes a new sheet.
//
//   engine::share::ShareSheet sheet(engine::share::ShareKind::Social);
//   sheet.SetText(invitation + " " + link);
//   sheet.AttachScreenshot();
//   sheet.SetPopoverAnchor(engine::GameInput().PointerPosition());
//   sheet.Show([](engine::share::ShareResult result) { … });
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/math.h"
#include "engine/platform/share/share_types.h"

namespace engine::share {

// What the confirmation after a share says, in the app's own language (the app's texts; this layer has none of
// its own but the device-language defaults used for an empty field).
struct ConfirmationTexts {
  std::string title;    // "Ready to share"
  std::string saved;    // "Screenshot saved: {0}", {0} standing for the picture's file name
  std::string copied;   // "Text copied to the clipboard"
  std::string failed;   // "Nothing could be shared"
};

class ShareSheet {
 public:
  using Completion = std::function<void(ShareResult)>;

  explicit ShareSheet(ShareKind kind = ShareKind::Social) : _kind(kind) {}

  void SetText(std::string text) { _text = std::move(text); }         // what is shared, as it is
  void AttachScreenshot() { _screenshot = true; }                     // the screen as this frame draws it
  void SetPopoverAnchor(Vec2 screenPoint) { _anchor = screenPoint; }  // where a popover sheet points (pixels)
  void SetConfirmationTexts(ConfirmationTexts texts) { _confirmation = std::move(texts); }  // the toast's words
  void Show(Completion completion);                                   // hands it to the current runtime's service

  ShareKind Kind() const { return _kind; }
  const std::string& Text() const { return _text; }
  bool HasScreenshot() const { return _screenshot; }
  const std::optional<Vec2>& PopoverAnchor() const { return _anchor; }
  const ConfirmationTexts& Confirmation() const { return _confirmation; }

 private:
  ShareKind _kind;
  std::string _text;
  bool _screenshot = false;
  std::optional<Vec2> _anchor;
  ConfirmationTexts _confirmation;
};

}  // namespace engine::share
