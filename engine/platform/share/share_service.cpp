/*
 * Carries one share sheet at a time through open, delivered and complete. Open only stores the
 * sheet; the next OnRender delivers it, and later OnInput calls count the display time until a tap
 * or the timeout completes it. The state lives in _open, whose delivered flag separates the two
 * hooks' work. Completions run from OnInput only, never from inside Open, so callers get their
 * answer after Show has returned.
 */
#include "engine/platform/share/share_service.h"

#include <array>
#include <ctime>
#include <system_error>
#include <utility>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/device/clipboard.h"
#include "engine/platform/device.h"
#include "engine/platform/share/pictures_folder.h"

namespace engine::share {
namespace {

// The sheet's own texts, in the device's language like the rest of the platform's surfaces.
struct DeviceConfirmationTexts {
  std::string_view title;
  std::string_view saved;    // "{0}": the picture's file name
  std::string_view copied;
  std::string_view failed;
};

constexpr std::array<DeviceConfirmationTexts, 9> kTexts = {{
    {"Ready to share", "Screenshot saved: {0}", "Text copied to the clipboard", "Nothing could be shared"},
    {"Bereit zum Teilen", "Bildschirmfoto gespeichert: {0}", "Text in die Zwischenablage kopiert",
     "Teilen nicht möglich"},
    {"Готово к отправке", "Снимок экрана сохранён: {0}", "Текст скопирован в буфер обмена",
     "Не удалось поделиться"},
    {"Listo para compartir", "Captura guardada: {0}", "Texto copiado al portapapeles", "No se pudo compartir"},
    {"Prêt à partager", "Capture enregistrée : {0}", "Texte copié dans le presse-papiers", "Partage impossible"},
    {"Pronto da condividere", "Screenshot salvato: {0}", "Testo copiato negli appunti", "Impossibile condividere"},
    {"Paylaşmaya hazır", "Ekran görüntüsü kaydedildi: {0}", "Metin panoya kopyalandı", "Paylaşılamadı"},
    {"Pronto para partilhar", "Captura guardada: {0}", "Texto copiado para a área de transferência",
     "Não foi possível partilhar"},
    {"Klaar om te delen", "Schermafbeelding bewaard: {0}", "Tekst naar het klembord gekopieerd",
     "Delen is niet gelukt"},
}};

// The indices follow the row order of kTexts, so a row inserted or moved there must be matched
// here. A language without a row gets the English one.
const DeviceConfirmationTexts& DeviceTexts() {
  switch (Device::SystemLanguage()) {
    case SystemLanguage::German: return kTexts[1];
    case SystemLanguage::Russian: return kTexts[2];
    case SystemLanguage::Spanish: return kTexts[3];
    case SystemLanguage::French: return kTexts[4];
    case SystemLanguage::Italian: return kTexts[5];
    case SystemLanguage::Turkish: return kTexts[6];
    case SystemLanguage::Portuguese: return kTexts[7];
    case SystemLanguage::Dutch: return kTexts[8];
    default: return kTexts[0];
  }
}

std::string Filled(std::string_view format, const std::string& value) {
  std::string text(format);
  // Replaces the first "{0}" only; a format without one comes back unchanged, so the file name is
  // simply not shown.
  if (const std::size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
  return text;
}

// Local time to the second, 15 characters long. Two pictures within one second get the same stamp,
// which SaveScreenshot resolves with a number.
std::string LocalStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

std::string_view ShareResultName(ShareResult result) {
  switch (result) {
    case ShareResult::Shared: return "Shared";
    case ShareResult::Cancelled: return "Cancelled";
    case ShareResult::Failed: return "Failed";
  }
  // Reached only by a value outside the enum.
  return "Failed";
}

// The sheet is moved into the service, so the caller's object should not be shown again without
// being set up anew.
void ShareSheet::Show(Completion completion) { ShareService::Current().Open(std::move(*this), std::move(completion)); }

ShareService::ShareService() : _presenter(std::make_unique<HeadlessSharePresenter>()) {}

ShareService::~ShareService() = default;

ShareService& ShareService::Current() { return Runtime::Current().GetSystem<ShareService>(); }

void ShareService::Open(ShareSheet sheet, ShareSheet::Completion completion) {
  if (_open) {
    log::Warning("[Share] A share sheet is still open; the new one is refused");
    // Only the completion is kept; the refused sheet itself is dropped. OnInput reports the
    // failure, and WantsFrame asks for a frame while the list is not empty.
    _refused.push_back({std::move(completion)});
    return;
  }
  _open = Pending{std::move(sheet), std::move(completion)};
  // Clears a dismissal left from before, which would otherwise close this sheet at its first input
  // phase after delivery.
  _dismissed = false;
}

// Only sets a flag, so a presenter may call it from HandleInput while OnInput is still working
// with _open.
void ShareService::Dismiss() { _dismissed = true; }

void ShareService::SetScreenshotWriter(ScreenshotWriter writer) { _writer = std::move(writer); }

void ShareService::SetPresenter(std::unique_ptr<SharePresenter> presenter) {
  // The presenter is used without null checks elsewhere in this class.
  ENGINE_ASSERT(presenter, "ShareService::SetPresenter needs a presenter: pass a HeadlessSharePresenter to draw nothing");
  _presenter = std::move(presenter);
}

void ShareService::OnInput(Runtime& runtime) {
  // The list is emptied before the completions run, so one that shows another sheet can add to
  // _refused without disturbing this loop; that entry waits for the next input phase.
  for (Refused& refused : std::exchange(_refused, {}))
    if (refused.completion) refused.completion(ShareResult::Failed);
  if (!_open || !_open->delivered) return;
  _presenter->HandleInput(runtime, *this);
  _open->shownFor += runtime.GetClock().UnscaledElapsed();  // a rest of the loop counts too
  if (_dismissed || _open->shownFor + 1e-6 >= kConfirmationSeconds) {  // n steps of 1/n s make 1 s
    Complete();
  } else {
    // WantsFrame no longer asks for frames once the sheet is delivered, so the end of the display
    // time is requested here: after 1.0 s shown, a frame 1.5 s from now.
    runtime.RequestFrameAt(runtime.GetClock().UnscaledTime() + kConfirmationSeconds - _open->shownFor);
  }
}

void ShareService::OnRender(Runtime&) {
  if (_open && !_open->delivered) Deliver();
}

namespace {

// The sheet's own words where it brought them, else the device-language defaults.
share::ConfirmationTexts TextsFor(const ShareSheet& sheet) {
  const DeviceConfirmationTexts& device = DeviceTexts();
  // Each field falls back separately, so a sheet may bring just its own title and keep the
  // device's wording for the rest.
  share::ConfirmationTexts texts = sheet.Confirmation();
  if (texts.title.empty()) texts.title = std::string(device.title);
  if (texts.saved.empty()) texts.saved = std::string(device.saved);
  if (texts.copied.empty()) texts.copied = std::string(device.copied);
  if (texts.failed.empty()) texts.failed = std::string(device.failed);
  return texts;
}

}  // namespace

// The picture is written before ShowConfirmation is called, which keeps the sheet's own toast out
// of it. Picture and text are independent: if the writer fails but the text is copied, the result
// is still Shared and the detail holds only the copied line.
void ShareService::Deliver() {
  Pending& open = *_open;
  const share::ConfirmationTexts texts = TextsFor(open.sheet);
  std::string detail;
  std::optional<std::filesystem::path> picture;
  if (open.sheet.HasScreenshot()) picture = SaveScreenshot();
  if (picture) detail = Filled(texts.saved, picture->filename().string());
  bool copied = false;
  if (!open.sheet.Text().empty()) {
    // Without a system clipboard the text stays in the game's own; it is still there to paste.
    copied = SetClipboardText(open.sheet.Text()) || GetClipboardText() == open.sheet.Text();
    // The line break is added only when a picture line precedes it.
    if (copied) detail += (detail.empty() ? "" : "\n") + std::string(texts.copied);
  }
  open.result = picture || copied ? ShareResult::Shared : ShareResult::Failed;
  ConfirmationView view;
  view.failed = open.result == ShareResult::Failed;
  view.title = view.failed ? std::string(texts.failed) : std::string(texts.title);
  view.detail = detail;
  const Vec2* anchor = open.sheet.PopoverAnchor() ? &*open.sheet.PopoverAnchor() : nullptr;
  view.rect = ConfirmationRect(anchor);
  open.delivered = true;
  _presenter->ShowConfirmation(view);
  log::Info("[Share] Shared \"" + open.sheet.Text() + "\"" + (picture ? " with " + picture->string() : ""));
}

std::optional<std::filesystem::path> ShareService::SaveScreenshot() {
  if (!_writer) {
    // The exchange sets the flag and returns its old value, so the message is logged once per
    // service.
    if (!std::exchange(_noWriterLogged, true)) log::Info("[Share] Nothing draws the screen; no screenshot is attached");
    return std::nullopt;
  }
  const std::filesystem::path folder = PicturesFolderOrDataFolder();
  const std::string stem = _filePrefix + "-" + LocalStamp();
  std::filesystem::path file = folder / (stem + ".png");
  std::error_code error;
  // A taken name is never overwritten: stem.png is followed by stem-2.png, then stem-3.png. If the
  // check itself fails, exists returns false and the writer gets to try that name.
  for (int n = 2; std::filesystem::exists(file, error); ++n) file = folder / (stem + "-" + std::to_string(n) + ".png");
  if (!_writer(file)) {
    log::Warning("[Share] The screenshot could not be saved to " + file.string() + "; sharing the text only");
    return std::nullopt;
  }
  // Set only after a successful write, so a failed one leaves the path of the previous screenshot
  // in place.
  _lastScreenshot = file;
  return file;
}

void ShareService::Complete() {
  // The sheet is moved out and _open is reset before the completion runs. A completion can
  // therefore show the next sheet at once; with _open still set, that sheet would be refused.
  Pending open = std::move(*_open);
  _open.reset();
  _presenter->HideConfirmation();
  if (open.completion) open.completion(open.result);
}

}  // namespace engine::share
