/*
 * Builds the advert banner, the full-screen advert and the consent dialog out of UI objects under
 * one shared canvas. Each Show method gets its rectangles in screen pixels, y upwards, and hands
 * them to Builder, which turns them into offsets inside the parent object. Presses go to the
 * AdService and change nothing here: a surface stays until the matching Hide method or a rebuild
 * removes it. The surfaces are held by Ref, so one that has already gone is noticed instead of
 * being used.
 */
#include "engine/surfaces/ui_ad_presenter.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/ads/ad_layout.h"
#include "engine/platform/ads/ad_service.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/plain_text_label.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_resources.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_theme.h"

namespace engine::ads {
namespace {

using ui::HorizontalAlignment;
using ui::VerticalAlignment;

float Dp(float dp) { return AdLayout::DpToPixels(dp); }

// Alpha is kept, and the result is not clamped: a factor of 1.35 takes a channel of 0.8 to 1.08.
Color Shade(Color c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

// Builds UI objects in screen pixels: a child placed by its rectangle inside its parent's.
struct Builder {
  Runtime& runtime;

  // Both anchors sit at the parent's origin, so the offsets are plain pixel distances from it. A
  // rect at x 130, 50 wide, in a parent at x 100 gets offsets 30 and 80. Both rectangles must be
  // in screen coordinates, and parentRect must be the one the parent was built with.
  SceneObject& Box(const std::string& name, SceneObject& parent, ScreenRect parentRect, ScreenRect rect) const {
    SceneObject& object = runtime.CreateObject(name, &parent);
    auto& layout = object.AddComponent<ui::RectLayout>();
    layout.SetAnchors({0, 0}, {0, 0});
    const Vec2 min{rect.x - parentRect.x, rect.y - parentRect.y};
    layout.SetOffsets(min, min + Vec2{rect.width, rect.height});
    return object;
  }
  SceneObject& Fill(const std::string& name, SceneObject& parent) const {
    SceneObject& object = runtime.CreateObject(name, &parent);
    object.AddComponent<ui::RectLayout>().Stretch();
    return object;
  }
  // Decorations pass blocks = false, so that a tap on them goes to the surface with the button
  // behind them.
  ui::Image& Shape(SceneObject& object, Color color, float radius, bool blocks) const {
    auto& image = object.AddComponent<ui::Image>();
    image.color = color;
    image.cornerRadius = radius;
    image.raycastTarget = blocks;
    return image;
  }
  template <class Label>
  Label& Text(SceneObject& object, const std::string& text, float size, Color color,
              HorizontalAlignment h = HorizontalAlignment::Left, VerticalAlignment v = VerticalAlignment::Middle) const {
    auto& label = object.AddComponent<Label>();
    label.SetText(text);
    label.fontSize = size;
    label.color = color;
    label.horizontalAlignment = h;
    label.verticalAlignment = v;
    return label;
  }
  // A pin's head seen from above: a coloured disc with a soft shadow and a small highlight.
  void Pin(SceneObject& parent, ScreenRect parentRect, ScreenRect rect, Color color) const {
    SceneObject& pin = Box("Pin", parent, parentRect, rect);
    ui::Image& head = Shape(pin, color, rect.width / 2, false);
    head.shadow = {true, {0, 0, 0, 0.35f}, {0, -rect.width * 0.08f}, rect.width * 0.25f, 0};
    // On a pin 100 wide the highlight is 32 across, from 18 to 50 in x and from 52 to 84 in y: the
    // upper left, as y grows upwards.
    const float spot = rect.width * 0.32f;
    SceneObject& shine = Box("Shine", pin, rect,
                             {rect.x + rect.width * 0.18f, rect.y + rect.height * 0.52f, spot, spot});
    Shape(shine, {1, 1, 1, 0.38f}, spot / 2, false);
  }
  void PinRow(SceneObject& parent, ScreenRect parentRect, const std::vector<Color>& art, int variant, Vec2 start,
              float size, float gap) const {
    // With four colours, variant 3 shows indices 2, 3, 0, 1; variants of 1 and below start at
    // index 0. An empty list skips the loop, so the remainder by count is not taken with zero.
    const std::size_t count = art.size();
    for (std::size_t i = 0; i < count; ++i) {
      // A new advert in the placement shows the row turned on by one colour.
      const Color color = art[(i + static_cast<std::size_t>(std::max(variant - 1, 0))) % count];
      Pin(parent, parentRect, {start.x + static_cast<float>(i) * (size + gap), start.y, size, size}, color);
    }
  }
  // The "Ad" marker: a plate as wide as its word in the device's language needs, on one line.
  void Badge(SceneObject& parent, ScreenRect parentRect, ScreenRect rect, const std::string& text, Color fill) const {
    SceneObject& badge = Box("Badge", parent, parentRect, rect);
    Shape(badge, fill, Dp(4), false);
    SceneObject& label = Fill("BadgeText", badge);
    Text<ui::RichTextLabel>(label, BadgeText(text), kBadgeTextDp * AdLayout::DpToPixels(1), ui::theme::kTextDark,
                            HorizontalAlignment::Center)
        .enableWordWrapping = false;
  }
  static constexpr float kBadgeTextDp = 10.0f;
  // Used for both drawing and measuring, so that the width is taken from the same bold markup that
  // is shown.
  static std::string BadgeText(const std::string& text) { return "<b>" + text + "</b>"; }
  // The badge's width for its word: the word's own width and a margin each side, at least the width of "Ad"'s.
  static float BadgeWidth(const std::string& text, float minimum) {
    ui::TextLayoutSettings settings;
    settings.fontSize = Dp(kBadgeTextDp);
    settings.wordWrap = false;
    // A box far wider than any badge word, so that the measured width is the word's own and not
    // the box's.
    settings.boxSize = {1.0e6f, Dp(kBadgeTextDp) * 4.0f};
    const float word = ui::LayOutText(ui::UiResources::Get().Fonts(), ui::ParseRichText(BadgeText(text)), settings).width;
    // At one pixel per dp, a word 20.3 wide gives 21 + 12 = 33, while one 10 wide gives 22 and is
    // raised to a minimum of 26.
    return std::max(minimum, std::ceil(word) + 2.0f * Dp(6));
  }
};

// Gaps lie only between pins: four of 14 with a gap of 5 take 56 + 15 = 71. Zero is handled apart
// because count is unsigned and count - 1 would wrap round to a huge number.
float RowWidth(std::size_t count, float size, float gap) {
  return count == 0 ? 0.0f : static_cast<float>(count) * size + static_cast<float>(count - 1) * gap;
}

}  // namespace

// Builds nothing yet: the canvas is made by the first Show call, through EnsureRoot().
UiAdPresenter::UiAdPresenter(Runtime& runtime, AdService& service) : _runtime(runtime), _service(service) {}

// The surfaces are created under the root, and their button handlers hold a pointer to this
// presenter, so the root must not outlast it.
UiAdPresenter::~UiAdPresenter() {
  // When the runtime itself goes, its objects went first and the root is no longer live.
  if (SceneObject* root = _root.Get()) _runtime.Destroy(*root);
}

// Returns the live root or makes a new one, so the Show methods can call it each time without
// keeping track of whether the canvas exists.
SceneObject& UiAdPresenter::EnsureRoot() {
  if (SceneObject* root = _root.Get()) return *root;
  _runtime.GetSystem<ui::UiSystem>();
  SceneObject& root = _runtime.CreateObject("AdSurfaces");
  auto& canvas = root.AddComponent<ui::Canvas>();
  canvas.scaleMode = ui::CanvasScaleMode::ConstantPixelSize;
  canvas.scaleFactor = 1.0f;
  canvas.sortOrder = kSortOrder;
  _runtime.DontDestroyOnLoad(root);
  _root = root;
  return root;
}

// Harmless when nothing is shown: a Ref that is no longer live is just reset. That lets the Hide
// methods be called twice, and the Show methods call this before building.
void UiAdPresenter::Remove(Ref<SceneObject>& surface) {
  if (SceneObject* object = surface.Get()) {
    object->SetActive(false);   // gone from this frame's drawing and input, removed at the flush
    _runtime.Destroy(*object);
  }
  surface.Reset();
}

// Rebuilds the banner on each call, with no comparison against the one on screen as
// ShowInterstitial() has.
void UiAdPresenter::ShowBanner(const BannerView& view) {
  Remove(_banner);
  const Builder b{_runtime};
  SceneObject& root = EnsureRoot();
  const ScreenRect screen = AdLayout::FullScreen();
  const ScreenRect strip = view.rect;
  SceneObject& banner = b.Box("Banner " + view.placement, root, screen, strip);
  _banner = banner;
  b.Shape(banner, Shade(view.campaign.background, 0.7f), 0, true);
  auto& button = banner.AddComponent<ui::Button>();
  button.colors.highlightedColor = Color::White();
  button.onClick.Subscribe([this] { _service.ClickBanner(); });

  const float inset = Dp(4);
  const ScreenRect card{strip.x + inset, strip.y + inset, strip.width - 2 * inset, strip.height - 2 * inset};
  SceneObject& cardObject = b.Box("Card", banner, strip, card);
  ui::Image& plate = b.Shape(cardObject, view.campaign.background, Dp(10), false);
  plate.useGradient = true;
  plate.gradientTop = Shade(view.campaign.background, 1.35f);

  const float pin = Dp(14), gap = Dp(5);
  // The limit also keeps the end iterator below within the list. The variant turns the row among
  // these first four colours only: of six, the fifth and sixth are not seen in a banner.
  const std::size_t shown = std::min<std::size_t>(view.campaign.art.size(), 4);
  const std::vector<Color> art(view.campaign.art.begin(), view.campaign.art.begin() + static_cast<long>(shown));
  b.PinRow(cardObject, card, art, view.variant, {card.x + Dp(12), card.y + (card.height - pin) / 2}, pin, gap);

  // At one pixel per dp, four pins put the text 12 + 71 + 12 = 95 from the card's left edge.
  const float textX = card.x + Dp(12) + RowWidth(shown, pin, gap) + Dp(12);
  const float badgeWidth = Builder::BadgeWidth(view.badge, Dp(26));
  // The badge ends Dp(10) from the card's right edge and the title stops Dp(16) plus the badge's
  // width from it, which leaves Dp(6) between them. The title has the upper 55% of the card and
  // the line the lower 45%, so they meet without overlapping.
  const ScreenRect titleRect{textX, card.y + card.height * 0.45f, card.x + card.width - textX - badgeWidth - Dp(16),
                             card.height * 0.55f};
  SceneObject& title = b.Box("Title", cardObject, card, titleRect);
  b.Text<ui::RichTextLabel>(title, "<b>" + view.campaign.title + "</b>", Dp(17), ui::theme::kTextLight,
                            HorizontalAlignment::Left, VerticalAlignment::Bottom);
  SceneObject& line = b.Box("Line", cardObject, card, {textX, card.y, titleRect.width, card.height * 0.45f});
  b.Text<ui::PlainTextLabel>(line, view.line, Dp(11), {0.78f, 0.82f, 1.0f, 1.0f}, HorizontalAlignment::Left,
                             VerticalAlignment::Top);
  b.Badge(cardObject, card, {card.x + card.width - badgeWidth - Dp(10), card.y + (card.height - Dp(16)) / 2,
                             badgeWidth, Dp(16)},
          view.badge, view.campaign.accent);
}

void UiAdPresenter::ShowInterstitial(const InterstitialView& view) {
  // A new advert, or the same one on a screen of another size, is built anew; else only the countdown changes.
  const ScreenRect full = AdLayout::FullScreen();
  // For example "level_end#2@1080x1920". Only a change in these parts causes a rebuild; the other
  // texts and colours of the view are read when the surface is built.
  const std::string key = view.placement + "#" + std::to_string(view.variant) + "@" +
                          std::to_string(static_cast<int>(full.width)) + "x" + std::to_string(static_cast<int>(full.height));
  // The key alone is not enough: HideInterstitial() leaves it set, so showing the same advert
  // again after a close must still build it.
  if (_interstitial.IsLive() && key == _interstitialKey) {
    if (ui::PlainTextLabel* countdown = _countdown.Get()) countdown->SetText(view.countdown);
    return;
  }
  Remove(_interstitial);
  _interstitialKey = key;
  const Builder b{_runtime};
  SceneObject& root = EnsureRoot();
  const ScreenRect screen = AdLayout::FullScreen();
  SceneObject& surface = b.Box("Interstitial " + view.placement, root, screen, screen);
  _interstitial = surface;
  _runtime.GetSystem<ui::UiSystem>().OpenModal(surface);   // Enter or Space closes it, as a tap does
  ui::Image& backdrop = b.Shape(surface, Shade(view.campaign.background, 0.55f), 0, true);
  backdrop.useGradient = true;
  backdrop.gradientTop = Shade(view.campaign.background, 1.6f);
  // The button is on the full-screen object itself, so the backdrop is the thing to press and
  // there is no separate close control.
  auto& button = surface.AddComponent<ui::Button>();
  button.colors.highlightedColor = Color::White();
  button.colors.pressedColor = {0.92f, 0.92f, 0.96f, 1.0f};
  button.onClick.Subscribe([this] { _service.CloseInterstitial(); });

  const float margin = Dp(16);
  b.Badge(surface, screen, {margin, screen.height - margin - Dp(18), Builder::BadgeWidth(view.badge, Dp(30)), Dp(18)},
          view.badge, view.campaign.accent);
  SceneObject& countdown = b.Box("Countdown", surface, screen,
                                 {screen.width / 2, screen.height - margin - Dp(20), screen.width / 2 - margin, Dp(22)});
  // Kept so that later calls with the same key can change the text without a rebuild.
  _countdown = b.Text<ui::PlainTextLabel>(countdown, view.countdown, Dp(13), {0.85f, 0.88f, 1.0f, 0.9f},
                                          HorizontalAlignment::Right);

  // The art on a plate in the middle, the name above it and the line below.
  const std::size_t count = view.campaign.art.size();
  // Each pin is counted with a gap of 0.35 of its size, which is one gap too many and so errs on
  // the small side. On a screen 360 wide at one pixel per dp, eight pins get (360 - 32 - 40) /
  // 10.8 = 26.7, below the limit of 40. The Dp(40) taken off covers the plate's own padding of
  // Dp(36).
  const float pin = std::min(Dp(40), (screen.width - 2 * margin - Dp(40)) / (static_cast<float>(count) * 1.35f));
  const float gap = pin * 0.35f;
  const float rowWidth = RowWidth(count, pin, gap);
  // The padding is Dp(18) on each side, and the plate's centre lies at 45% of the screen's height
  // whatever the pin size. The title and the line are placed from this rectangle, so they move
  // with it.
  const ScreenRect plate{(screen.width - rowWidth) / 2 - Dp(18), screen.height * 0.45f - pin / 2 - Dp(18),
                         rowWidth + Dp(36), pin + Dp(36)};
  SceneObject& plateObject = b.Box("Plate", surface, screen, plate);
  ui::Image& plateImage = b.Shape(plateObject, Shade(view.campaign.background, 0.8f), Dp(18), false);
  plateImage.shadow = {true, {0, 0, 0, 0.45f}, {0, -Dp(6)}, Dp(18), 0};
  plateImage.outlineColor = {1, 1, 1, 0.08f};
  plateImage.outlineWidth = Dp(1);
  b.PinRow(plateObject, plate, view.campaign.art, view.variant, {plate.x + Dp(18), plate.y + Dp(18)}, pin, gap);

  SceneObject& title = b.Box("Title", surface, screen, {margin, plate.y + plate.height + Dp(24), screen.width - 2 * margin,
                                                       Dp(64)});
  b.Text<ui::RichTextLabel>(title, "<b>" + view.campaign.title + "</b>", Dp(44), ui::theme::kTextLight,
                            HorizontalAlignment::Center, VerticalAlignment::Bottom);
  // The box is Dp(36) high and starts Dp(60) under the plate, which leaves the same Dp(24) gap as
  // the title has above it.
  SceneObject& line = b.Box("Line", surface, screen, {margin, plate.y - Dp(60), screen.width - 2 * margin, Dp(36)});
  b.Text<ui::PlainTextLabel>(line, view.line, Dp(20), {0.85f, 0.88f, 1.0f, 1.0f}, HorizontalAlignment::Center);

  SceneObject& hint = b.Box("Hint", surface, screen, {margin, Dp(40), screen.width - 2 * margin, Dp(28)});
  b.Text<ui::PlainTextLabel>(hint, view.hint, Dp(15), {0.75f, 0.79f, 0.95f, 0.85f}, HorizontalAlignment::Center);
}

void UiAdPresenter::ShowConsentDialog(const ConsentDialogView& view) {
  Remove(_dialog);
  const Builder b{_runtime};
  SceneObject& root = EnsureRoot();
  const ScreenRect screen = AdLayout::FullScreen();
  // The panel and both buttons come from AdLayout; the title and the body are fitted here into
  // what they leave free.
  const ConsentDialogRects rects = AdLayout::ConsentDialog();
  SceneObject& dialog = b.Box("ConsentDialog", root, screen, screen);
  _dialog = dialog;
  b.Shape(dialog, {0.02f, 0.03f, 0.08f, 0.62f}, 0, true);   // the dim blocks the whole screen: modal
  _runtime.GetSystem<ui::UiSystem>().OpenModal(dialog);       // for the keyboard too: the focus is its own

  const ScreenRect panel = rects.panel;
  SceneObject& card = b.Box("Card", dialog, screen, panel);
  ui::Image& cardImage = b.Shape(card, ui::theme::kCard, Dp(20), true);
  cardImage.shadow = {true, ui::theme::kCardShadow, {0, -Dp(8)}, Dp(24), 0};

  const float pad = Dp(20);
  SceneObject& title = b.Box("Title", card, panel,
                             {panel.x + pad, panel.y + panel.height - pad - Dp(30), panel.width - 2 * pad, Dp(30)});
  b.Text<ui::RichTextLabel>(title, "<b>" + view.title + "</b>", Dp(21), ui::theme::kTextDark);
  // The body takes the space between the title and the buttons, with Dp(10) free above and Dp(12)
  // below. With a panel at y 100, 300 high, at one pixel per dp, its top is 400 - 20 - 30 - 10 =
  // 340. Only the accept button bounds it from below, so the refuse button must not reach higher
  // than that one.
  const float bodyTop = panel.y + panel.height - pad - Dp(30) - Dp(10);
  const float bodyBottom = rects.accept.y + rects.accept.height + Dp(12);
  SceneObject& body = b.Box("Body", card, panel, {panel.x + pad, bodyBottom, panel.width - 2 * pad, bodyTop - bodyBottom});
  auto& bodyLabel = b.Text<ui::PlainTextLabel>(body, view.body, Dp(15), ui::theme::kTextMuted,
                                               HorizontalAlignment::Left, VerticalAlignment::Top);
  bodyLabel.lineSpacing = 1.15f;
  // The height of the box is fixed by the title and the buttons, so for a long text it is the font
  // size that gives way, down to Dp(10).
  bodyLabel.enableAutoSizing = true;
  bodyLabel.fontSizeMin = Dp(10);

  // Lives only during this call: text refers to the view's own string, so a Choice must not be
  // kept beyond it.
  struct Choice {
    const char* name;
    ScreenRect rect;
    const std::string& text;
    Color fill;
    Color textColor;
    bool personalised;
  };
  const Choice choices[] = {
      {"Refuse", rects.refuse, view.refuse, {0.92f, 0.93f, 0.96f, 1.0f}, ui::theme::kTextDark, false},
      {"Accept", rects.accept, view.accept, ui::theme::kPrimary, ui::theme::kTextLight, true},
  };
  for (const Choice& choice : choices) {
    SceneObject& object = b.Box(choice.name, card, panel, choice.rect);
    ui::Image& look = b.Shape(object, choice.fill, Dp(12), true);
    if (choice.personalised) look.shadow = {true, {0.1f, 0.12f, 0.4f, 0.30f}, {0, -Dp(3)}, Dp(10), 0};
    if (!choice.personalised) {  // the light face needs an edge on the white card
      look.outlineColor = ui::theme::kControlEdge;
      look.outlineWidth = Dp(1.4f);
    }
    auto& button = object.AddComponent<ui::Button>();
    // Copied out so that the handler captures the value: the choices array is gone by the time a
    // button is pressed.
    const bool personalised = choice.personalised;
    button.onClick.Subscribe([this, personalised] { _service.AnswerConsent(personalised); });
    SceneObject& label = b.Fill(std::string(choice.name) + "Label", object);
    b.Text<ui::RichTextLabel>(label, "<b>" + choice.text + "</b>", Dp(16), choice.textColor, HorizontalAlignment::Center);
  }
}

// Ownership of the presenter passes to the service, while the presenter holds plain references to
// the service and the runtime. Calling this again hands over a new presenter, which starts without
// a canvas.
void UseUiPresenter(Runtime& runtime) {
  AdService& service = runtime.GetSystem<AdService>();
  service.SetPresenter(std::make_unique<UiAdPresenter>(runtime, service));
}

}  // namespace engine::ads
