// The statistics panel: the three large figures, the streaks and hints, the guess-distribution chart drawn as
// bars, the reset button, and the reset's question over the whole screen. StatisticsPanel fills it.
#include <string>

#include "engine/ui/rect_layout.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/vertical_layout.h"
#include "rules/game_statistics.h"
#include "scenes/menu_scene_parts.h"
#include "screens/statistics_panel.h"

namespace menu_scene {
namespace {

// Heights, widths and text sizes of the panel's rows, in the same units as the offsets given to
// Box.
constexpr float kTileHeight = 210.0f;
constexpr float kFigureText = 84.0f;
constexpr float kCaptionText = 36.0f;
constexpr float kLineHeight = 78.0f;
constexpr float kBarHeight = 58.0f;
constexpr float kBarNumberWidth = 72.0f;  // the rows-used number left of each bar
constexpr float kBarStub = 76.0f;         // every bar is at least this long, so its count fits inside
constexpr float kBarText = 36.0f;

// A large figure over its caption, on a light tile.
Ref<ui::RichTextLabel> Tile(const Builder& b, SceneObject& row, const std::string& name, const std::string& key,
                            float from, float to) {
  // Half the spacing goes on each inner edge, so neighbours stand 28 apart while the outer edges
  // stay flush with the row. The middle tile gives up 14 on both sides and is therefore 14
  // narrower than the other two.
  const float gap = kSpacing / 2.0f;
  SceneObject& tile = b.Box(name, row, {from, 0}, {to, 1}, {from > 0 ? gap : 0, 0}, {to < 1 ? -gap : 0, 0});
  b.Card(tile, kSecondaryFill, 32.0f, false).raycastTarget = false;
  SceneObject& value = b.Box(name + "Value", tile, {0, 0.42f}, {1, 1}, {12, 0}, {-12, -10});
  ui::RichTextLabel& figure = Text(value, kFigureText, theme::kPrimary, ui::HorizontalAlignment::Center);
  figure.SetText("0");
  SceneObject& caption = b.Box(name + "Caption", tile, {0, 0}, {1, 0.42f}, {12, 12}, {-12, 0});
  Localized(caption, key, kCaptionText, kPanelText, ui::HorizontalAlignment::Center);
  return figure;
}

// A line of the list under the tiles: its caption left, its number right, a rule below.
Ref<ui::RichTextLabel> Line(const Builder& b, SceneObject& content, const std::string& name, const std::string& key) {
  SceneObject& line = b.Row(name, content, kLineHeight);
  SceneObject& caption = b.Box(name + "Caption", line, {0, 0}, {1, 1}, {8, 0}, {-180, 0});
  Localized(caption, key, kBodyText, kPanelText);
  // The number's box starts 170 from the right and the caption stops at 180, which leaves 10
  // between them however long the caption is.
  SceneObject& value = b.Box(name + "Value", line, {1, 0}, {1, 1}, {-170, 0}, {-8, 0});
  ui::RichTextLabel& number = Text(value, kBodyText, kPanelText, ui::HorizontalAlignment::Right);
  number.SetText("0");
  // The rule hangs 6 to 8 units below the row's own bottom edge, in the gap between rows. A stack
  // spacing under 8 would let it run into the next row.
  SceneObject& rule = b.Box(name + "Rule", line, {0, 0}, {1, 0}, {0, -8}, {0, -6});
  b.Card(rule, theme::kDivider, 1, false).raycastTarget = false;
  return number;
}

// Builds one chart row for games that took the given number of rows, and returns the handles
// through which its length, colour and count can be changed later. The bar starts as a bare stub
// with a count of 0; the number at its left is set here once.
StatisticsPanel::Bar ChartBar(const Builder& b, SceneObject& content, int rows) {
  const std::string name = "StatsBar" + std::to_string(rows);
  StatisticsPanel::Bar bar;
  SceneObject& line = b.Row(name, content, kBarHeight);
  bar.row = line;
  SceneObject& number = b.Box(name + "Rows", line, {0, 0}, {0, 1}, {0, 0}, {kBarNumberWidth, 0});
  Text(number, kBarText, kPanelText, ui::HorizontalAlignment::Right).SetText("<b>" + std::to_string(rows) + "</b>");
  // The track leaves room for the stub, so the longest bar ends at the card's padding.
  SceneObject& track = b.Box(name + "Track", line, {0, 0}, {1, 1}, {kBarNumberWidth + 16, 4}, {-kBarStub, -4});
  // The fill is pinned to the track's left edge and its right offset is the stub, so its length is
  // the stub plus the anchored share of the track. In a row 900 wide the track is 900 - 88 - 76 =
  // 736; a right anchor of 1 gives 812, which starts at 88 and ends at 900.
  SceneObject& fill = b.Box(name + "Fill", track, {0, 0}, {0, 1}, {0, 0}, {kBarStub, 0});
  bar.fill = *fill.GetComponent<ui::RectLayout>();
  ui::Image& image = b.Card(fill, StatisticsPanel::kBar, 12.0f, false);
  image.raycastTarget = false;
  bar.image = image;
  // A child of the fill, so the count follows the bar's right end. At stub length it has 76 - 8 -
  // 16 = 52 units of width.
  SceneObject& count = b.Box(name + "Count", fill, {0, 0}, {1, 1}, {8, 0}, {-16, 0});
  ui::RichTextLabel& label = Text(count, kBarText, theme::kTextLight, ui::HorizontalAlignment::Right);
  label.SetText("0");
  bar.count = label;
  return bar;
}

}  // namespace

// Builds the card and its rows, then the question as a separate object on the canvas. The
// StatisticsPanel component receives the labels and bars as they are made, while the returned
// parts carry the buttons for the caller to bind. Rows stack in the order they are created, so
// moving a call moves its row on the screen.
StatisticsParts BuildStatistics(const Builder& b, SceneObject& canvas) {
  StatisticsParts parts;
  parts.panel = BuildSubPanel(b, canvas, "StatisticsHolder", "txtStatisticsTitle");
  SceneObject& holder = *parts.panel.holder;
  SceneObject& content = *parts.panel.content;
  auto& stats = holder.AddComponent<StatisticsPanel>();
  stats.card = holder;
  parts.statistics = stats;

  // The outer bounds must be exactly 0 and 1, since Tile compares against them to decide which
  // edges get a gap.
  SceneObject& figures = b.Row("StatsFigures", content, kTileHeight);
  stats.played = Tile(b, figures, "StatsPlayed", "txtStatsPlayed", 0.0f, 1.0f / 3.0f);
  stats.won = Tile(b, figures, "StatsWon", "txtStatsWon", 1.0f / 3.0f, 2.0f / 3.0f);
  stats.winPercent = Tile(b, figures, "StatsWinPercent", "txtStatsWinPercent", 2.0f / 3.0f, 1.0f);

  stats.streak = Line(b, content, "StatsStreak", "txtStatsStreak");
  stats.bestStreak = Line(b, content, "StatsBestStreak", "txtStatsBestStreak");
  stats.dailyStreak = Line(b, content, "StatsDailyStreak", "txtStatsDailyStreak");
  stats.dailyBestStreak = Line(b, content, "StatsDailyBest", "txtStatsDailyBest");
  stats.hintsUsed = Line(b, content, "StatsHints", "txtStatsHints");

  SceneObject& heading = b.Row("StatsChartTitle", content, 84.0f);
  Localized(heading, "txtStatsChart", 54.0f, kPanelText, ui::HorizontalAlignment::Left, ui::VerticalAlignment::Bottom)
      .fontSizeMin = 40.0f;
  SceneObject& note = b.Row("StatsChartNote", content, 96.0f);
  Localized(note, "txtStatsChartNote", 36.0f, theme::kTextMuted, ui::HorizontalAlignment::Left,
            ui::VerticalAlignment::Top);
  // Counting starts at 1, so bars[0] stands for one row and bars[n - 1] for n rows. Code that
  // indexes the bars depends on this order.
  for (int rows = 1; rows <= GameStatistics::kMaxRows; ++rows) stats.bars.push_back(ChartBar(b, content, rows));

  SceneObject& reset = b.Row("StatsReset", content, b.settings.buttonHeight);
  parts.reset = b.MakeButton(reset, "txtStatsReset", Style::Secondary);

  // The question: over the whole canvas, so its backdrop takes every touch outside its card.
  SceneObject& question = b.Fill("StatsResetQuestion", canvas);
  ui::Image& dim = b.Card(question, {0.02f, 0.03f, 0.10f, 0.62f}, 0.0f, false);
  dim.raycastTarget = true;
  SceneObject& card = b.Box("StatsResetCard", question, {0, 0.5f}, {1, 0.5f}, {b.settings.sideMargin + 24, -300},
                            {-(b.settings.sideMargin + 24), 300});
  // The card takes touches too, so a tap between the text and the buttons lands on it and not on
  // the backdrop.
  b.Card(card, theme::kCard, kCardRadius, true).raycastTarget = true;
  // The text stops 200 above the card's bottom, and the buttons reach up to 48 + buttonHeight.
  // They stay apart only while buttonHeight is at most 152.
  SceneObject& text = b.Box("StatsResetText", card, {0, 0}, {1, 1}, {kPadding, 200}, {-kPadding, -kPadding});
  Localized(text, "txtStatsResetQuestion", kBodyText, kPanelText, ui::HorizontalAlignment::Center);
  SceneObject& buttons = b.Box("StatsResetButtons", card, {0, 0}, {1, 0}, {kPadding, kPadding},
                               {-kPadding, kPadding + b.settings.buttonHeight});
  parts.cancel = b.MakeButton(b.Half("StatsResetCancel", buttons, false), "txtCancel", Style::Secondary);
  parts.confirm = b.MakeButton(b.Half("StatsResetConfirm", buttons, true), "txtStatsResetConfirm", Style::Primary);
  stats.confirmation = question;
  stats.cancelButton = parts.cancel;
  // Hidden once it is complete: left active, its backdrop would cover the canvas and take the
  // menu's touches from the start.
  question.SetActive(false);
  return parts;
}

}  // namespace menu_scene
