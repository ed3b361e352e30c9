/*
 * Shows the result of a share as a small card that can be pressed away, on a canvas that is made
 * at the first use and kept for later ones. ShowConfirmation() replaces the card on screen and
 * lays out its mark, title and detail with anchors relative to the card. A press is only passed to
 * the ShareService; the card goes when HideConfirmation() is called.
 */
#include "engine/surfaces/ui_share_presenter.h"

#include "engine/platform/share/share_service.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/plain_text_label.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_theme.h"

namespace engine::share {
namespace {

float Dp(float dp) { return dp * Screen::PixelsPerDp(); }  // the game UI's scale

// The anchors are fractions of the parent and the offsets are pixels added to them, so a child can
// keep to an edge or stretch with the card.
SceneObject& Child(Runtime& runtime, const std::string& name, SceneObject& parent, Vec2 anchorMin, Vec2 anchorMax,
                   Vec2 offsetMin, Vec2 offsetMax) {
  SceneObject& object = runtime.CreateObject(name, &parent);
  auto& layout = object.AddComponent<ui::RectLayout>();
  layout.SetAnchors(anchorMin, anchorMax);
  layout.SetOffsets(offsetMin, offsetMax);
  return object;
}

}  // namespace

UiSharePresenter::UiSharePresenter(Runtime& runtime, ShareService& service) : _runtime(runtime), _service(service) {}

// The card's press handler holds a pointer to this presenter, so the canvas with the card is
// destroyed along with it.
UiSharePresenter::~UiSharePresenter() {
  if (SceneObject* root = _root.Get()) _runtime.Destroy(*root);
}

void UiSharePresenter::ShowConfirmation(const ConfirmationView& view) {
  // Takes away an earlier card first, so at most one is up and _toast refers to it.
  HideConfirmation();
  if (!_root.IsLive()) {
    _runtime.GetSystem<ui::UiSystem>();
    SceneObject& root = _runtime.CreateObject("ShareSurfaces");
    auto& canvas = root.AddComponent<ui::Canvas>();
    canvas.scaleMode = ui::CanvasScaleMode::ConstantPixelSize;   // one unit is one screen pixel, like the rect
    canvas.sortOrder = kSortOrder;
    _runtime.DontDestroyOnLoad(root);
    _root = root;
  }
  // In this rect z is the width and w the height: (20, 30, 300, 80) gives corners (20, 30) and
  // (320, 110).
  const Vec2 min{view.rect.x, view.rect.y};
  SceneObject& toast = Child(_runtime, "ShareConfirmation", *_root, {0, 0}, {0, 0}, min,
                             min + Vec2{view.rect.z, view.rect.w});
  _toast = toast;
  auto& card = toast.AddComponent<ui::Image>();
  card.color = view.failed ? Color{0.45f, 0.12f, 0.14f, 1.0f} : Color{0.10f, 0.12f, 0.20f, 1.0f};   // opaque: no text shows through
  card.cornerRadius = Dp(16);
  card.shadow = {true, {0, 0, 0, 0.35f}, {0, -Dp(4)}, Dp(14), 0};
  auto& button = toast.AddComponent<ui::Button>();
  button.colors.highlightedColor = Color::White();
  button.onClick.Subscribe([this] { _service.Dismiss(); });

  // A green tick (or a red cross) in a disc, then the title and the detail lines.
  const float pad = Dp(14), mark = Dp(28);
  // Anchored at half the card's height: at one pixel per dp the disc spans x 14 to 42, and 14
  // above and below the middle.
  SceneObject& disc = Child(_runtime, "Mark", toast, {0, 0.5f}, {0, 0.5f}, {pad, -mark / 2}, {pad + mark, mark / 2});
  auto& discImage = disc.AddComponent<ui::Image>();
  discImage.color = view.failed ? Color{0.93f, 0.33f, 0.33f, 1} : ui::theme::kToggleOn;
  discImage.cornerRadius = mark / 2;
  discImage.raycastTarget = false;
  // The font has no tick: a white dot says done, an exclamation mark says it failed.
  SceneObject& glyph = Child(_runtime, "MarkSign", disc, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  if (view.failed) {
    auto& sign = glyph.AddComponent<ui::RichTextLabel>();
    sign.SetText("<b>!</b>");
    sign.fontSize = Dp(18);
    sign.color = ui::theme::kTextLight;
    sign.horizontalAlignment = ui::HorizontalAlignment::Center;
    sign.verticalAlignment = ui::VerticalAlignment::Middle;
  } else {
    // An inset of 0.32 on each side leaves 0.36 of the disc, and the radius of 0.18 below is half
    // of that, so the square becomes a round dot. Change the two together.
    glyph.GetComponent<ui::RectLayout>()->Stretch(mark * 0.32f);
    auto& dot = glyph.AddComponent<ui::Image>();
    dot.color = ui::theme::kTextLight;
    dot.cornerRadius = mark * 0.18f;
    dot.raycastTarget = false;
  }

  const float textLeft = pad + mark + Dp(12);
  // Hangs from the top edge, from Dp(14) to Dp(36) below it, and stretches with the card's width.
  SceneObject& title = Child(_runtime, "Title", toast, {0, 1}, {1, 1}, {textLeft, -pad - Dp(22)}, {-pad, -pad});
  auto& titleLabel = title.AddComponent<ui::RichTextLabel>();
  titleLabel.SetText("<b>" + view.title + "</b>");
  titleLabel.fontSize = Dp(16);
  titleLabel.color = ui::theme::kTextLight;
  // Its top is Dp(38) below the card's top edge, Dp(2) under the title, and it takes the rest of
  // the height down to the padding.
  SceneObject& detail = Child(_runtime, "Detail", toast, {0, 0}, {1, 1}, {textLeft, pad}, {-pad, -pad - Dp(24)});
  auto& detailLabel = detail.AddComponent<ui::PlainTextLabel>();
  detailLabel.SetText(view.detail);
  detailLabel.fontSize = Dp(13);
  detailLabel.color = {0.80f, 0.84f, 1.0f, 1.0f};
  detailLabel.enableWordWrapping = false;   // one line per fact: where the picture went, that the text was copied
}

// Can be called with no card up, as ShowConfirmation() does the first time. The card is switched
// off before Destroy, in the same order as in the advert presenter.
void UiSharePresenter::HideConfirmation() {
  if (SceneObject* toast = _toast.Get()) {
    toast->SetActive(false);
    _runtime.Destroy(*toast);
  }
  _toast.Reset();
}

// The service takes ownership of the presenter, which in turn keeps a plain reference to the
// service.
void UseUiPresenter(Runtime& runtime) {
  ShareService& service = runtime.GetSystem<ShareService>();
  service.SetPresenter(std::make_unique<UiSharePresenter>(runtime, service));
}

}  // namespace engine::share
