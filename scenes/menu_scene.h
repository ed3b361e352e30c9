// The main menu, scene 0: the menu's canvas with its five panels, the LandingController that runs them, the text
// manager and the achievement store, the ad handler and the analytics start-up, and the backdrop of falling pins
// (3D, drawn behind the canvas). Every value the scene sets lives in MenuSceneSettings, web addresses included.
#pragma once

#include <array>
#include <string>

#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "scenes/pin_colours.h"

// A page cannot end itself (the browser would keep its last frame and answer nothing): the browser build's main
// menu has no Quit, and the buttons beside it take its place. The board overlay's Quit, which loads the menu, stays.
#ifdef __EMSCRIPTEN__
inline constexpr bool kMenuCanQuit = false;
#else
inline constexpr bool kMenuCanQuit = true;
#endif

struct MenuSceneSettings {
  // [SECTION] outside pages and addresses
  std::string socialPageUrl = "https://social.tarvo.example/vaskor";     // TwitterClick opens it
  std::string videoChannelUrl = "https://videos.tarvo.example/channel";  // YoutubeClick opens it
  std::string contactAddress = "mailto:hello@tarvo.example";             // the about text's "mail" link
  std::string shareLink = "https://tarvo.example/vaskor";                // appended to the shared invitation

  // [SECTION] settings sliders: the ranges the board accepts
  float codeLengthMin = 1, codeLengthMax = 5;  // slots of the code
  float trialsMin = 4, trialsMax = 15;         // rows of the board
  float colorsMin = 2, colorsMax = 8;          // colours in play (no more than the eight pin colours)

  // [SECTION] layout, reference pixels of the 1080 × 1920 canvas
  // The portrait design: 360 dp wide (3 reference pixels a dp), and the least height its main card needs; a
  // screen shorter than that in dp (a phone held sideways, a short window) shows the card scaled down to fit.
  engine::Vec2 referenceResolution{1080.0f, 1920.0f};
  engine::Vec2 largestSize{1080.0f, 2400.0f};  // a larger screen keeps the cards this size in its middle
  float bannerStrip = 190.0f;   // kept free at the top for the advertising banner (50 dp on dense phones: ≈ 131)
  float bannerDp = 50.0f;       // the banner's height: a card scaled down to fit starts below it
  float sideMargin = 48.0f;     // between the screen's edge and the cards
  float bottomMargin = 56.0f;   // below the sub-panel cards
  float buttonHeight = 150.0f;  // every button: a large touch target (≈ 8 mm on a phone)
  bool quitButton = kMenuCanQuit;  // the main panel's Quit; without it Share fills its row

  // [SECTION] backdrop: one PinSpawner per pin colour
  // The pins' colours (sRGB) by colour index, the board's: the emblem and the manual's example row use them too.
  std::array<engine::Color, 8> pinColors = kPinColors;
  int pinsPerColor = 2;            // PinSpawner.poolSize of each spawner: 16 pins in all
  int pinSegments = 16;            // around the pin's axis: round enough at the backdrop's sizes
  float pinGlow = 0.2f;            // "_EmissionColor" as a fraction of the pin's colour
  float pinTemplateScale = 0.42f;  // the random factor 1 … 5 multiplies this
  float backdropDepth = 0.0f;      // z of the spawners; the pins fall in this plane
  float cameraDistance = 13.0f;    // in front of the pins: their wrap at ±12 stays off screen
  engine::Color skyColor = engine::Color::FromHex(0x151A3DFF);  // the camera's background, behind the pins
};

inline constexpr int kMenuSceneIndex = 0;  // the scene loader's number of the main menu

// Builds scene 0 into the runtime (call it from a scene builder, or from a test with a fresh runtime).
void BuildMenuScene(engine::Runtime& runtime, const MenuSceneSettings& settings = {});
// Registers scene 0 under its number; the app loads it first.
void RegisterMenuScene(engine::Runtime& runtime, MenuSceneSettings settings = {});
