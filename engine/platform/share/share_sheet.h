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

#include "engine/core/math.h"
#include "engine/platform/share/share_types.h"

namespace engine::share {

class ShareSheet {
 public:
  using Completion = std::function<void(ShareResult)>;

  explicit ShareSheet(ShareKind kind = ShareKind::Social) : _kind(kind) {}

  void SetText(std::string text) { _text = std::move(text); }         // what is shared, as it is
  void AttachScreenshot() { _screenshot = true; }                     // the screen as this frame draws it
  void SetPopoverAnchor(Vec2 screenPoint) { _anchor = screenPoint; }  // where a popover sheet points (pixels)
  void Show(Completion completion);                                   // hands it to the current runtime's service

  ShareKind Kind() const { return _kind; }
  const std::string& Text() const { return _text; }
  bool HasScreenshot() const { return _screenshot; }
  const std::optional<Vec2>& PopoverAnchor() const { return _anchor; }

 private:
  ShareKind _kind;
  std::string _text;
  bool _screenshot = false;
  std::optional<Vec2> _anchor;
};

}  // namespace engine::share
