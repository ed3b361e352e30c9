// ShareService: the desktop's share sheet, a stand-in for a phone's native one. Showing a sheet:
//   1. in the render hook of the same frame, after the renderer and the UI drew (so the picture is the screen the
//      player saw), the screenshot writer saves a PNG in the user's pictures folder (pictures_folder.h);
//   2. the text is copied to the clipboard (engine/device/clipboard.h);
//   3. a short confirmation says what happened, for kConfirmationSeconds of real time or until it is tapped;
//   4. then the completion runs, in the input phase of that frame: Shared when the picture or the text got out,
//      Failed when neither did, or when another sheet was still open.
// Without a screenshot writer (a headless run) no picture is taken, and the log says so once.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/platform/share/share_presenter.h"
#include "engine/platform/share/share_sheet.h"

namespace engine::share {

class ShareService final : public RuntimeSystem {
 public:
  using ScreenshotWriter = std::function<bool(const std::filesystem::path& file)>;   // writes a PNG of the screen
  static constexpr int kOrder = 1000;                  // render hook after the renderer (100), which draws the UI
  static constexpr double kConfirmationSeconds = 2.5;  // real time the confirmation stays

  ShareService();
  ~ShareService() override;
  static ShareService& Current();   // the current runtime's (made on first use)

  void Open(ShareSheet sheet, ShareSheet::Completion completion);   // ShareSheet::Show's way in
  void Dismiss();                                                    // a tap on the confirmation
  void SetScreenshotWriter(ScreenshotWriter writer);                 // the renderer's SaveScreenshot, typically
  void SetPresenter(std::unique_ptr<SharePresenter> presenter);      // default: headless
  SharePresenter& Presenter() const { return *_presenter; }
  void SetFilePrefix(std::string prefix) { _filePrefix = std::move(prefix); }   // "Vaskor" → Vaskor-….png

  bool IsOpen() const { return _open.has_value(); }                       // a sheet is being shared
  const std::optional<std::filesystem::path>& LastScreenshot() const { return _lastScreenshot; }  // saved by it

  int Order() const override { return kOrder; }
  void OnInput(Runtime& runtime) override;
  bool WantsFrame(const Runtime&) const override { return !_refused.empty() || (_open && !_open->delivered); }
  void OnRender(Runtime& runtime) override;

 private:
  struct Pending {
    ShareSheet sheet;
    ShareSheet::Completion completion;
    bool delivered = false;    // screenshot and text went out; the confirmation is up
    ShareResult result = ShareResult::Shared;
    double shownFor = 0.0;
  };
  struct Refused {
    ShareSheet::Completion completion;
  };

  void Deliver();
  std::optional<std::filesystem::path> SaveScreenshot();
  void Complete();

  std::unique_ptr<SharePresenter> _presenter;
  ScreenshotWriter _writer;
  std::string _filePrefix = "Vaskor";
  std::optional<Pending> _open;
  std::vector<Refused> _refused;   // sheets shown while one was open; they fail in the next input phase
  std::optional<std::filesystem::path> _lastScreenshot;
  bool _noWriterLogged = false;
  bool _dismissed = false;
};

}  // namespace engine::share
