// EventTranslator: SDL's input events into the engine's input model (engine/input/input.h).
// - The left mouse button is touch 0; mouse motion without it is hover. Window points become pixels of
//   the game's screen (bottom-left origin, y up, the pillar-box bars left out).
// - Real fingers get ids from 1 up, their normalised window positions scaled to the same pixels.
// - Each pointer is handled once: mouse events that SDL makes from touches (which == SDL_TOUCH_MOUSEID)
//   and finger events it makes from the mouse (touchId == SDL_MOUSE_TOUCHID) are skipped.
// - Keys map to engine::Key; auto-repeats are dropped; the phone's back key is Escape.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace engine::sdl {

// Where the game's screen lies in the window.
struct PointerSpace {
  Vec2 windowSize{540.0f, 960.0f};              // window points (mouse coordinates)
  Vec2 drawableSize{540.0f, 960.0f};            // pixels
  Vec4 screenArea{0.0f, 0.0f, 540.0f, 960.0f};  // the game's screen in drawable pixels, bottom-left origin
};

class EventTranslator {
 public:
  void SetSpace(const PointerSpace& space) { _space = space; }
  const PointerSpace& Space() const { return _space; }
  bool Translate(const SDL_Event& event, Input& input);  // true when the event was input (handled or skipped)
  void Reset();                                          // forgets held buttons and fingers (focus lost)

  Vec2 MouseToScreen(int x, int y) const;       // window point → screen pixel (its centre)
  Vec2 FingerToScreen(float x, float y) const;  // normalised window position → screen pixel
  static Key KeyFor(SDL_Keycode key);           // Key::Unknown for keys the game has no name for

 private:
  struct Finger {
    SDL_TouchID touch;
    SDL_FingerID finger;
    int id;
  };
  int FingerId(SDL_TouchID touch, SDL_FingerID finger) const;  // -1 when not down
  int BeginFinger(SDL_TouchID touch, SDL_FingerID finger);

  PointerSpace _space;
  bool _mouseHeld = false;
  std::vector<Finger> _fingers;
};

}  // namespace engine::sdl
