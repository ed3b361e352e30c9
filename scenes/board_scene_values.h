// Every value the board scene sets, in one place: the builders of the board, the control area and the overlay
// (board_scene_*.cpp) take theirs from here.
#pragma once

#include <array>

#include "board/game_field_controller.h"
#include "engine/core/math.h"
#include "scenes/pin_colours.h"

namespace board_scene {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// [SECTION] values
//
// World units on the plane z = 0 (where the touches land): for the full board the camera shows 9 × 16 of them on
// a 9:16 screen, so one unit is 40 dp on a 360 × 640 dp phone; a smaller board is shown larger. x runs right,
// y up; the board's face is kSurfaceZ behind.

// The eight valid colours (scenes/pin_colours.h): the menu's pins, emblem and manual use them too.
inline const std::array<Color, 8> kValidColors = kPinColors;

// The pin symbols (their inks and the switch between them: scenes/pin_colours.h).
inline constexpr float kSymbolRadius = 0.17f;  // in the pin's units: the head's radius is 0.27

// Camera and light.
inline constexpr Vec3 kCameraPosition{0.0f, 0.0f, -28.0f};
inline constexpr float kCameraFieldOfView = 32.0f;  // 2 × 28 × tan 16° = 16.06 units tall at z = 0
inline constexpr Vec2 kVisibleArea{9.03f, 16.06f};  // the full board's frame at z = 0 (BoardCameraFit)
// The frame the camera shows whole beyond the plate in play: a little at its sides and below it, and above it the
// banner's strip (50 dp) with a gap: 8.03 - kPlateTop, with the plate's 4.48 and 7.95 giving kVisibleArea.
inline constexpr float kFrameSide = 0.035f;
inline constexpr float kFrameBelow = 0.08f;
inline constexpr float kFrameAbove = 1.31f;
inline constexpr float kFrameStrip = 1.255f;  // of that, under the banner on a 9:16 screen: 16.06 × 50 / 640
inline constexpr float kBannerStripDp = 50.0f;  // the banner's strip at the top of every screen (the ads' banner height)
inline constexpr float kCameraNear = 12.0f;
inline constexpr float kCameraFar = 48.0f;
inline const Color kBackground{0.085f, 0.09f, 0.115f};
inline constexpr Vec3 kLightDirection{0.42f, -0.55f, 1.0f};  // travels into the board, down and to the right
inline const Color kLightColor{1.0f, 0.96f, 0.90f};
inline constexpr float kLightIntensity = 1.2f;
inline constexpr float kShadowSoftness = 2.5f;
inline constexpr float kShadowStrength = 0.7f;
inline constexpr int kShadowMapSize = 1024;
inline const Color kAmbientSky{0.62f, 0.64f, 0.72f};
inline const Color kAmbientGround{0.40f, 0.33f, 0.27f};
inline constexpr float kAmbientIntensity = 0.85f;

// Depths: pin heads sit on z = 0, the board's face behind them.
inline constexpr float kSurfaceZ = 0.45f;
// Flat pieces lie just in front of the face, each layer apart by more than the depth buffer resolves there.
inline constexpr float kInlayLift = 0.005f;
inline constexpr float kHoleLift = 0.008f;

// Columns and rows. Slot i of every row, of the guess row and of the code row shares one column.
inline constexpr float kColumn0X = -3.45f;
inline constexpr float kColumnPitch = 1.12f;  // 45 dp: also the guess slots' and the palette's spacing
inline constexpr float kPeg0X = 1.98f;
inline constexpr float kPegPitch = 0.40f;
inline constexpr float kRow0Y = -4.60f;
inline constexpr float kRowPitch = 0.68f;                                           // 15 rows from -4.6 to 4.92
inline constexpr float kBoardScale = kRowPitch / GameFieldController::kRowSpacing;  // rows lie 0.01 local units apart
inline constexpr float kGuessY = -5.85f;
inline constexpr float kPaletteY = -7.15f;
inline constexpr float kPalette0X = -3.92f;                               // eight pins centred on the screen
inline constexpr float kControlAreaScale = kColumnPitch / (0.5f * 1.4f);  // the palette steps 0.7 local units
inline constexpr float kCodeY = 6.0f;
inline constexpr int kMostRows = 15;  // the board is laid out for them; with fewer its top comes down to the last
// The values of this file lay the board out for five slots and eight colours; with fewer slots the columns and
// everything right of them close up and the whole group is centred (board_scene_fit.cpp), with fewer colours
// the palette is centred, and the plate narrows to what is left.
inline constexpr int kMostSlots = GameFieldController::kSlotPositions;

// Pins and pegs. The pin template is a row pin; the palette (and a placed pin) is 1.4 times as large.
inline constexpr float kPinScale = 1.0f;
inline constexpr float kPinColliderRadius = 0.371f;  // a turn row's pin
// A palette pin's, in its units (1.4 times a row pin's): 1.115 units across, 44.5 dp on a 360 dp phone, of the
// 1.12 between two palette pins.
inline constexpr float kPaletteColliderRadius = 0.398f;
inline constexpr float kPinGlossiness = 0.82f;
inline constexpr float kCodePinScale = 1.15f;
inline constexpr float kPegScale = 1.4f;
inline constexpr float kSlotColliderSize = 0.697f;  // local to the control area: 1.115 units (44.5 dp) of the 1.12
inline constexpr float kPinHoleRadius = 0.33f;
inline constexpr float kPegHoleRadius = 0.13f;  // under a peg (0.154): a dark peg stands on wood
inline constexpr float kSocketRadius = 0.47f;

// The board plate and its trays.
inline constexpr float kPlateHalfWidth = 4.48f;  // the outer palette pins, nearer the camera, stay inside its frame
// A narrower plate keeps the full board's wood beyond what it holds: beside the column group (its outermost part
// is the hint button's corner, 4.12) and beside the palette's inlay (4.40).
inline constexpr float kPlateBesideColumns = 0.36f;
inline constexpr float kPlateBesidePalette = 0.08f;
inline constexpr float kPaletteInlayBesidePins = 0.48f;  // from the outer pins' centres
inline constexpr float kPaletteInlayHalfLength = 0.58f;
inline constexpr float kPlateBottom = -7.95f;
inline constexpr float kPlateTop = 6.72f;  // below the banner strip (6.77 on a 9:16 screen)
inline constexpr float kFadeInSeconds = 0.2f;  // the board comes in from the background colour, no frame drawing it all
inline constexpr float kPlateThickness = 0.5f;
inline constexpr float kPlateBevel = 0.14f;
inline const Color kWood{0.64f, 0.42f, 0.24f};
inline const Color kTrayWood{0.47f, 0.29f, 0.16f};
inline constexpr float kWoodGlossiness = 0.32f;

// The code cover: a lid that runs out of its housing to the left over the code row and back.
inline constexpr float kLidRightX = 1.55f;
inline constexpr float kLidWidth = 5.45f;
inline constexpr float kLidDepth = 1.15f;
inline constexpr float kLidHeight = 0.95f;
inline constexpr float kLidOpenScale = 0.04f;  // tucked into the housing
inline constexpr float kCoverSeconds = 0.7f;
inline constexpr float kHousingX = 1.86f;
inline constexpr float kHousingWidth = 0.72f;
inline constexpr float kCodeInlayLeft = -4.05f;  // the code row's inlay, under the housing too
inline constexpr float kCodeInlayRight = kHousingX + 0.55f;
inline constexpr float kCodeInlayHalfLength = 0.62f;
inline const Color kLacquer{0.20f, 0.23f, 0.32f};

// The finish-turn key, right of the guess row.
inline constexpr Vec3 kKeyPosition{2.78f, kGuessY, kSurfaceZ};
inline constexpr float kKeyRadius = 0.6f;
inline constexpr float kKeyHeight = 0.34f;
inline constexpr float kBezelRadius = 0.76f;
inline const Color kKeyColor{0.16f, 0.54f, 0.30f};
inline const Color kKeyGlow{0.30f, 0.95f, 0.50f};

// Clue pegs, by clue state: [1] a right colour in a wrong slot (white), [2] the right slot (dark).
inline const Color kPegWhite{0.95f, 0.95f, 0.92f};
inline const Color kPegDark{0.07f, 0.07f, 0.09f};

// Turn-row spacing (GameFieldController's offsets, in the holders' units: one unit = one world unit).
inline constexpr float kPinPositionOffset = kColumnPitch;
inline constexpr float kCluePositionOffset = kPegPitch;

// Sounds.
inline constexpr float kRowSoundVolume = 0.8f;
inline constexpr float kPinSoundVolume = 0.7f;

// The overlay, in reference pixels of 1080 × 1920 (the bottom 372 cover the control area, not row 0).
inline constexpr float kOverlayWidth = 1080.0f;  // the end card's and the end buttons' width (360 dp), centred
inline constexpr float kPanelInset = 32.0f;
inline constexpr float kPanelBottom = 24.0f;
inline constexpr float kPanelTop = 372.0f;      // at least: the card reaches up to just below row 0
inline constexpr float kCardBelowRow0 = 0.10f;  // world units between row 0's holes and the card's top
inline constexpr float kMessageBottom = 204.0f;
inline constexpr float kButtonBottom = 32.0f;
inline constexpr float kButtonTop = 182.0f;
inline constexpr float kButtonGap = 12.0f;
inline constexpr float kMessageFontSize = 54.0f;
inline constexpr float kButtonFontSize = 52.0f;
inline const Color kPanelColor{0.98f, 0.97f, 0.95f, 1.0f};  // opaque: the board does not show through the text
inline const Color kSecondaryButton{0.90f, 0.91f, 0.94f};
inline constexpr Vec2 kColorButtonSize{120.0f, 120.0f};

// The play aids. The codes-left line sits between row 0 and the guess row; the mark of a guess that could
// not have been the code right of its pegs; the hint button in the top-right corner, right of the cover's
// housing: 1.62 × 1.16 units, 65 × 46 dp on a 360 dp wide phone.
inline constexpr float kCodesLeftY = -5.16f;
inline constexpr float kCodesLeftX = kColumn0X - 0.42f;  // its left end, over the first guess slot
inline constexpr float kCodesLeftWidth = 1000.0f;        // label pixels: 5 units
inline constexpr float kCodesLeftUnitsPerPixel = 0.005f;
// With few slots the finish key comes near: the line ends this far left of the key's bezel, starting at least
// kCodesLeftRoom before it, and shrinks (down to kCodesLeftFontSizeMin) to what is left.
inline constexpr float kCodesLeftKeyGap = 0.1f;
inline constexpr float kCodesLeftRoom = 2.9f;
inline constexpr float kCodesLeftFontSizeMin = 44.0f;
inline constexpr float kCodesLeftFontSize = 64.0f;  // label pixels of kCodesLeftUnitsPerPixel: 13 dp
inline const Color kCodesLeftText{0.20f, 0.11f, 0.05f};
inline constexpr float kMarkX = 3.98f;
inline constexpr float kMarkRadius = 0.085f;
inline constexpr Vec2 kHintCornerMin{2.50f, 5.40f};
inline constexpr Vec2 kHintCornerMax{4.12f, 6.56f};
inline const Color kHintButton{0.20f, 0.23f, 0.32f};  // the cover's lacquer: a part of the board
inline constexpr float kHintFontSize = 46.0f;
inline constexpr float kLookBackTopInset = 170.0f;  // below the banner strip
inline const Color kLookBackColor{0.98f, 0.97f, 0.95f, 1.0f};

}  // namespace board_scene
