// SharePresenter: how the desktop share sheet's short confirmation reaches the screen. The service decides what
// it says and how long it stays; a presenter draws it, and may report a tap on it (ShareService::Dismiss). The
// headless presenter keeps what would be shown and takes taps by rectangle; a UI presenter draws a real toast.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/math.h"

namespace engine {
class Runtime;
}

namespace engine::share {

class ShareService;

struct ConfirmationView {
  std::string title;                   // "Ready to share"
  std::string detail;                  // where the screenshot went and that the text was copied
  bool failed = false;                 // nothing could be shared
  Vec4 rect{0.0f};                     // x, y, width, height in screen pixels (ConfirmationRect)
};

// Where the confirmation sits: centred across the screen, just above the popover anchor's height when there is one,
// else low on the screen; always on screen.
Vec4 ConfirmationRect(const Vec2* anchor);

class SharePresenter {
 public:
  virtual ~SharePresenter() = default;
  virtual void HandleInput(Runtime& runtime, ShareService& service) { (void)runtime, (void)service; }  // input phase
  virtual void ShowConfirmation(const ConfirmationView& view) = 0;   // show it
  virtual void HideConfirmation() = 0;                               // it is gone
};

// Draws nothing: keeps the view, and a tap that begins and ends on the toast dismisses it.
class HeadlessSharePresenter final : public SharePresenter {
 public:
  void HandleInput(Runtime& runtime, ShareService& service) override;
  void ShowConfirmation(const ConfirmationView& view) override { _view = view, _shown = true; }
  void HideConfirmation() override { _shown = false; }
  bool IsShown() const { return _shown; }                 // a confirmation is on screen
  const ConfirmationView& LastView() const { return _view; }   // the last one shown

 private:
  ConfirmationView _view;
  bool _shown = false;
  int _heldFinger = -1;
};

}  // namespace engine::share
