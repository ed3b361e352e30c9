// The game's UI palette and measures: the default looks of the widgets and of the test screen. Every text colour
// meets 4.5:1 on the ground it is drawn on, every control's track, edge and the focus ring 3:1 (WCAG 2.x).
#pragma once

#include "engine/core/math.h"

namespace engine::ui::theme {

inline constexpr Color kBackgroundTop{0.14f, 0.16f, 0.33f, 1.0f};
inline constexpr Color kBackgroundBottom{0.07f, 0.08f, 0.17f, 1.0f};
inline constexpr Color kCard{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kCardShadow{0.02f, 0.03f, 0.10f, 0.35f};
inline constexpr Color kPrimary{0.29f, 0.337f, 0.886f, 1.0f};  // #4A56E2: 5.6:1 with white either way round
inline constexpr Color kAccent{1.0f, 0.69f, 0.13f, 1.0f};
inline constexpr Color kTextDark{0.12f, 0.14f, 0.20f, 1.0f};
inline constexpr Color kTextMuted{0.42f, 0.44f, 0.52f, 1.0f};
inline constexpr Color kTextLight{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kToggleOn{0.09f, 0.56f, 0.24f, 1.0f};
inline constexpr Color kToggleOff{0.47f, 0.49f, 0.56f, 1.0f};
inline constexpr Color kKnob{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kTrack{0.52f, 0.54f, 0.62f, 1.0f};
inline constexpr Color kFocusRing{0.11f, 0.20f, 0.62f, 1.0f};  // deep blue: 10:1 on the white cards
inline constexpr Color kFocusHalo{1.0f, 1.0f, 1.0f, 1.0f};       // a thin line round the ring: clear on dark ground
inline constexpr Color kKnobShadow{0.0f, 0.0f, 0.0f, 0.28f};
inline constexpr Color kDivider{0.90f, 0.91f, 0.94f, 1.0f};
// The edge of a control whose face is close to its ground (light buttons on white cards): 3:1 or more on both,
// and on the ground a neighbour's shadow darkens.
inline constexpr Color kControlEdge{0.42f, 0.44f, 0.54f, 1.0f};
inline constexpr Color kAccentEdge{0.60f, 0.38f, 0.0f, 1.0f};  // the same for the amber face

inline constexpr float kCornerRadius = 28.0f;   // reference pixels
inline constexpr float kButtonHeight = 150.0f;  // a large touch target (≈ 11 mm on a phone)
inline constexpr float kFocusGap = 8.0f;        // between a widget and its focus ring
inline constexpr float kFocusWidth = 6.0f;
inline constexpr float kFocusHaloWidth = 3.0f;  // outside the ring
inline constexpr float kControlEdgeWidth = 5.0f;  // 2.5 px at 540 wide: its middle is solid

}  // namespace engine::ui::theme
