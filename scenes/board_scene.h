// The board scene (scene 1): the board with its code row and cover, the rows, the guess row, the control area
// with the guess slots and the palette, the finish-turn key, the overlay with the end-of-game message and
// buttons, the text manager and the achievement store, the camera and the key light. Every value the scene
// sets lives in board_scene_values.h.
//
// Layout: a portrait phone screen. The camera looks along +z at the plane z = 0, where the touches land; the
// board's face lies a little behind it. All 15 rows of the largest board show at once on a 9:16 screen, the
// top 50 dp stay free for the advertising banner, and the palette pins and guess slots stand 45 dp apart.
#pragma once

#include "engine/core/runtime.h"

inline constexpr int kBoardSceneIndex = 1;  // the scene loader's number of the board

void BuildBoardScene(engine::Runtime& runtime);     // the scene builder (run by the scene loader)
void RegisterBoardScene(engine::Runtime& runtime);  // scene 1 "Board" with BuildBoardScene

// For tests and tools: registers the board, loads it and runs its first frame with the given step, so every
// creation and first-frame step has run. Scene 0 is the caller's to register (Escape loads it).
void OpenBoardSceneForTest(engine::Runtime& runtime, double step = 1.0 / 60.0);
