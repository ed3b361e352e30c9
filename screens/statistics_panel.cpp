/*
 * Copies one reading of the counters onto the labels and bars, and runs the reset question on top
 * of them. Whether the question is open is not stored separately: it is the active flag of the
 * confirmation object. AskReset remembers the focused widget and the widgets it switches off, and
 * CloseQuestion, used by both answers, gives both back. ConfirmReset has to reset before it
 * refreshes, since Refresh reads the counters anew.
 */
#include "screens/statistics_panel.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/log.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "rules/calendar_date.h"

namespace {

void Show(const engine::Ref<engine::ui::RichTextLabel>& label, int value) {
  if (engine::ui::RichTextLabel* target = label.Get()) target->SetText(std::to_string(value));
}

}  // namespace

void StatisticsPanel::RemapReferences(const engine::CopyMap& map) {
  for (auto* label : {&played, &won, &winPercent, &streak, &bestStreak, &dailyStreak, &dailyBestStreak, &hintsUsed})
    map.Remap(*label);
  for (Bar& bar : bars) {
    map.Remap(bar.row);
    map.Remap(bar.fill);
    map.Remap(bar.image);
    map.Remap(bar.count);
  }
  map.Remap(card);
  map.Remap(confirmation);
  map.Remap(cancelButton);
}

void StatisticsPanel::Refresh() {
  const GameStatistics::Panel panel = GameStatistics::Read(LocalCalendar::Today());
  _shown = panel;
  Show(played, panel.played);
  Show(won, panel.won);
  if (engine::ui::RichTextLabel* percent = winPercent.Get()) percent->SetText(std::to_string(panel.winPercent) + "%");
  Show(streak, panel.streak);
  Show(bestStreak, panel.bestStreak);
  Show(dailyStreak, panel.dailyStreak);
  Show(dailyBestStreak, panel.dailyBestStreak);
  Show(hintsUsed, panel.hintsUsed);

  // The rows in view run from 1 to the highest row count with a win, but at least to kShownRows: a
  // win in 12 rows shows 12 bars, even if the eleventh is empty.
  int inView = kShownRows;
  int most = 0;
  for (int rows = 1; rows <= GameStatistics::kMaxRows; ++rows) {
    const int count = panel.wonInRows[static_cast<std::size_t>(rows - 1)];
    if (count > 0) inView = std::max(inView, rows);
    most = std::max(most, count);
  }
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const Bar& bar = bars[i];
    const int rows = static_cast<int>(i) + 1;
    const int count = i < panel.wonInRows.size() ? panel.wonInRows[i] : 0;
    if (engine::SceneObject* line = bar.row.Get()) line->SetActive(rows <= inView);
    // A bar without games keeps its stub, wide enough for its "0": the chart shows every row count in view.
    const float length = most > 0 ? static_cast<float>(count) / static_cast<float>(most) : 0.0f;
    // Bars scale to the largest count: with 8 as the most, a count of 2 ends at 0.25 of the track.
    // With no wins at all the length is 0 and nothing is divided.
    if (engine::ui::RectLayout* fill = bar.fill.Get()) fill->SetAnchors({0.0f, 0.0f}, {length, 1.0f});
    if (engine::ui::Image* image = bar.image.Get()) image->color = rows == panel.lastWonRows ? kLastBar : kBar;
    Show(bar.count, count);
  }
}

bool StatisticsPanel::IsAsking() const {
  const engine::SceneObject* question = confirmation.Get();
  return question && question->ActiveSelf();
}

void StatisticsPanel::AskReset() {
  // Opening twice would find the widgets already off and replace _resting with an empty list, so
  // closing could not turn them on again.
  if (IsAsking()) return;
  // Modal for the keyboard as for touches: the backdrop takes the touches, and the card's own widgets leave
  // the focus order (a widget that is not interactable is never focused) until the question closes.
  engine::ui::UiSystem& ui = GetRuntime().GetSystem<engine::ui::UiSystem>();
  _asker = engine::Ref<engine::ui::Selectable>(ui.Focused());
  std::vector<engine::Ref<engine::ui::Selectable>> resting;
  if (engine::SceneObject* holder = card.Get())
    for (engine::ui::Selectable* widget : holder->GetComponentsInChildren<engine::ui::Selectable>()) {
      // A widget that was off before stays out of the list, so that closing does not turn it on.
      if (!widget->interactable) continue;
      widget->interactable = false;
      resting.emplace_back(*widget);
    }
  _resting = std::move(resting);
  if (engine::SceneObject* question = confirmation.Get()) question->SetActive(true);
  if (engine::ui::Button* cancel = cancelButton.Get()) ui.SetFocus(cancel, ui.IsFocusVisible());
}

void StatisticsPanel::ConfirmReset() {
  if (!IsAsking()) return;
  GameStatistics::Reset(LocalCalendar::Today());
  engine::log::Info("[StatisticsPanel] The statistics were reset");
  CloseQuestion();
  Refresh();
}

void StatisticsPanel::CancelReset() {
  if (IsAsking()) CloseQuestion();
}

void StatisticsPanel::CloseQuestion() {
  if (engine::SceneObject* question = confirmation.Get()) question->SetActive(false);
  // The widgets come back on before the asker is tested below; still off, it would fail
  // IsInteractable and lose the focus.
  for (const engine::Ref<engine::ui::Selectable>& widget : *_resting)
    if (engine::ui::Selectable* live = widget.Get()) live->interactable = true;
  _resting->clear();
  engine::ui::UiSystem& ui = GetRuntime().GetSystem<engine::ui::UiSystem>();
  engine::ui::Selectable* asker = _asker->Get();
  ui.SetFocus(asker && asker->IsInteractable() ? asker : nullptr, ui.IsFocusVisible());
  _asker->Reset();
}
