// The game's UI palette and measures: the default looks of the widgets and of the test screen.
#pragma once

#include "engine/core/math.h"

namespace engine::ui::theme {

inline constexpr Color kBackgroundTop{0.14f, 0.16f, 0.33f, 1.0f};
inline constexpr Color kBackgroundBottom{0.07f, 0.08f, 0.17f, 1.0f};
inline constexpr Color kCard{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kCardShadow{0.02f, 0.03f, 0.10f, 0.35f};
inline constexpr Color kPrimary{0.36f, 0.42f, 1.0f, 1.0f};
inline constexpr Color kAccent{1.0f, 0.69f, 0.13f, 1.0f};
inline constexpr Color kTextDark{0.12f, 0.14f, 0.20f, 1.0f};
inline constexpr Color kTextMuted{0.42f, 0.44f, 0.52f, 1.0f};
inline constexpr Color kTextLight{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kToggleOn{0.20f, 0.78f, 0.35f, 1.0f};
inline constexpr Color kToggleOff{0.83f, 0.85f, 0.89f, 1.0f};
inline constexpr Color kKnob{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kTrack{0.86f, 0.88f, 0.93f, 1.0f};
inline constexpr Color kFocusRing{0.16f, 0.78f, 1.0f, 1.0f};  // cyan: clear on white cards and amber buttons
inline constexpr Color kKnobShadow{0.0f, 0.0f, 0.0f, 0.28f};
inline constexpr Color kDivider{0.90f, 0.91f, 0.94f, 1.0f};

inline constexpr float kCornerRadius = 28.0f;   // reference pixels
inline constexpr float kButtonHeight = 150.0f;  // a large touch target (≈ 11 mm on a phone)
inline constexpr float kFocusGap = 8.0f;        // between a widget and its focus ring
inline constexpr float kFocusWidth = 6.0f;

}  // namespace engine::ui::theme
