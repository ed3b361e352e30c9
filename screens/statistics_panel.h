// StatisticsPanel: the menu's statistics card (the scene builds its question hidden). Each time it is shown
// (LandingController::ShowStatistics) it reads the counters (GameStatistics::Read
// for today's date) into its figures and its guess-distribution chart: one bar per row count, won games by the
// rows they used, the longest bar as wide as the track, the bar of the last game won highlighted. Its reset asks
// first in a modal confirmation: while it is open nothing else of the card takes a touch or the keyboard focus,
// and only its two buttons (or Escape, which cancels, see LandingController::OnFrame) close it; the focus then goes
// back to the widget that had it when the question opened (the reset button). Confirmed, the
// reset clears the panel's counters only (GameStatistics::Reset).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/fresh.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/rich_text_label.h"
#include "rules/game_statistics.h"

class StatisticsPanel : public engine::ComponentOf<StatisticsPanel> {
 public:
  static constexpr int kShownRows = 10;  // bars always shown (the daily's rows); more once a game was won in more
  static constexpr engine::Color kBar{0.40f, 0.42f, 0.50f, 1.0f};        // a bar: 5.3:1 with its white count and the card
  static constexpr engine::Color kLastBar{0.29f, 0.337f, 0.886f, 1.0f};     // the last game's bar (the theme's primary)

  struct Bar {                                // one row count of the chart (rows = its index + 1)
    engine::Ref<engine::SceneObject> row;     // the whole line: shown for the rows in view
    engine::Ref<engine::ui::RectLayout> fill;  // its anchors' right end is the bar's length
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::ui::RichTextLabel> count;
  };

  // [SECTION] references set with the scene
  engine::Ref<engine::ui::RichTextLabel> played, won, winPercent;  // the three large figures
  engine::Ref<engine::ui::RichTextLabel> streak, bestStreak, dailyStreak, dailyBestStreak, hintsUsed;
  std::vector<Bar> bars;                                 // GameStatistics::kMaxRows of them, 1 row first
  engine::Ref<engine::SceneObject> card;                 // the card: its widgets rest while the question is open
  engine::Ref<engine::SceneObject> confirmation;         // the question with its dim backdrop
  engine::Ref<engine::ui::Button> cancelButton;          // focused when the question opens

  void Refresh();       // the counters of today onto the card
  void AskReset();      // opens the question
  void ConfirmReset();  // resets, closes the question, shows the zeroes
  void CancelReset();   // closes the question; nothing changes
  bool IsAsking() const;
  const GameStatistics::Panel& Shown() const { return *_shown; }  // what the card shows now

 protected:
  void RemapReferences(const engine::CopyMap& map) override;

 private:
  void CloseQuestion();
  engine::Fresh<GameStatistics::Panel> _shown{};
  engine::Fresh<std::vector<engine::Ref<engine::ui::Selectable>>> _resting{};  // turned off by AskReset
  engine::Fresh<engine::Ref<engine::ui::Selectable>> _asker{};  // focused when the question opened: focused again after
};
