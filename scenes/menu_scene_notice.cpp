// The save notice: a card over the name at the top of the main panel, saying the player's progress cannot be saved
// right now, with "Not now" and "Try again" (SaveNotice runs it). Built hidden; it covers only the name, the
// tagline and the emblem, never a button of the panel below.
#include "engine/ui/rect_layout.h"
#include "scenes/menu_scene_parts.h"

namespace menu_scene {
namespace {

constexpr float kNoticeInset = 30.0f;  // inside the card
constexpr float kNoticeTitle = 46.0f;
constexpr float kNoticeLine = 38.0f;
constexpr float kNotNowShare = 0.42f;  // of the buttons' row

}  // namespace

NoticeParts BuildSaveNotice(const Builder& b, SceneObject& heading) {
  NoticeParts parts;
  // The heading's 400 reference pixels below the banner strip: the card keeps a little of it free at both ends.
  SceneObject& card = b.Box("SaveNoticeCard", heading, {0, 1}, {1, 1}, {0, -396}, {0, -6});
  ui::Image& face = b.Card(card, theme::kCard, kCardRadius, true);
  face.raycastTarget = true;  // a tap on the card beside its buttons reaches nothing behind it
  face.outlineColor = theme::kAccentEdge;  // amber: a word of warning, not an error the player caused
  face.outlineWidth = theme::kControlEdgeWidth;
  parts.card = card;

  const float buttonsTop = kNoticeInset + kTargetHeight;
  SceneObject& title = b.Box("SaveNoticeText", card, {0, 0}, {1, 1}, {kPadding, buttonsTop + 72.0f},
                             {-kPadding, -kNoticeInset});
  Localized(title, "txtSaveProblem", kNoticeTitle, kPanelText, ui::HorizontalAlignment::Center);
  SceneObject& failed = b.Box("SaveNoticeFailed", card, {0, 0}, {1, 0}, {kPadding, buttonsTop + 18.0f},
                              {-kPadding, buttonsTop + 70.0f});
  Localized(failed, "txtSaveFailedAgain", kNoticeLine, theme::kTextMuted, ui::HorizontalAlignment::Center);
  failed.SetActive(false);
  parts.failedLine = failed;

  SceneObject& buttons = b.Box("SaveNoticeButtons", card, {0, 0}, {1, 0}, {kPadding, kNoticeInset},
                               {-kPadding, buttonsTop});
  // Try again takes the wider part: its label is the longer one in most languages ("Erneut versuchen").
  const float gap = kSpacing / 2.0f;
  SceneObject& notNow = b.Box("SaveNoticeNotNow", buttons, {0, 0}, {kNotNowShare, 1}, {0, 0}, {-gap, 0});
  SceneObject& tryAgain = b.Box("SaveNoticeTryAgain", buttons, {kNotNowShare, 0}, {1, 1}, {gap, 0}, {0, 0});
  parts.notNow = b.MakeButton(notNow, "txtSaveNotNow", Style::Secondary);
  parts.tryAgain = b.MakeButton(tryAgain, "txtSaveTryAgain", Style::Primary);
  card.SetActive(false);
  return parts;
}

}  // namespace menu_scene
