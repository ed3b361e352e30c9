/*
 * Turns SDL events, one at a time, into calls on Input, placing pointers through the space last
 * given to SetSpace. It remembers whether the left button is held and which fingers are down, so a
 * release, or a finger's move, is passed on only if its press was seen here. Reset drops that
 * memory without sending releases, so the caller has to release the pointers in Input itself.
 */
#include "engine/sdl/event_translator.h"

#include <algorithm>

namespace engine::sdl {

namespace {

constexpr int kMouseFinger = 0;

}  // namespace

void EventTranslator::Reset() {
  _mouseHeld = false;
  _fingers.clear();
}

Vec2 EventTranslator::MouseToScreen(int x, int y) const {
  // Pixels per window point; the floor of 1 avoids a division by zero when the window has no size.
  const Vec2 scale(_space.drawableSize.x / std::max(_space.windowSize.x, 1.0f),
                   _space.drawableSize.y / std::max(_space.windowSize.y, 1.0f));
  // SDL counts from the top-left; the middle of the point's pixels, counted from the bottom-left.
  const Vec2 drawable((static_cast<float>(x) + 0.5f) * scale.x,
                      _space.drawableSize.y - (static_cast<float>(y) + 0.5f) * scale.y);
  // With a 540 × 960 window, a 1080 × 1920 drawable and a screen area starting at (100, 0), point
  // (60, 0) is drawable pixel (121, 1919) and screen pixel (21, 1919). Nothing is clamped: a point
  // over the left bar gets a negative x.
  return drawable - Vec2(_space.screenArea.x, _space.screenArea.y);
}

Vec2 EventTranslator::FingerToScreen(float x, float y) const {
  // The position is a fraction of the window, so it needs no half-point shift; 1 - y turns SDL's
  // downward axis upward.
  const Vec2 drawable(x * _space.drawableSize.x, (1.0f - y) * _space.drawableSize.y);
  return drawable - Vec2(_space.screenArea.x, _space.screenArea.y);
}

int EventTranslator::FingerId(SDL_TouchID touch, SDL_FingerID finger) const {
  for (const Finger& f : _fingers)
    if (f.touch == touch && f.finger == finger) return f.id;
  return -1;
}

int EventTranslator::BeginFinger(SDL_TouchID touch, SDL_FingerID finger) {
  // A repeated down of a finger still held gets its old id, so a touch and finger pair has at most
  // one entry.
  if (const int existing = FingerId(touch, finger); existing >= 0) return existing;
  // The lowest free id from 1: 0 belongs to the mouse, and small ids keep logs readable.
  int id = 1;
  while (std::any_of(_fingers.begin(), _fingers.end(), [&](const Finger& f) { return f.id == id; })) ++id;
  // With ids 1 and 3 held, the new finger gets 2.
  _fingers.push_back({touch, finger, id});
  return id;
}

bool EventTranslator::Translate(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return true;  // the finger events carry it
      // Other buttons count as handled but leave the held state alone.
      if (event.button.button != SDL_BUTTON_LEFT) return true;
      const Vec2 at = MouseToScreen(event.button.x, event.button.y);
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        // A second down while held sends nothing, so Input sees one press per hold.
        if (!_mouseHeld) input.PointerDown(kMouseFinger, at);
        _mouseHeld = true;
      } else if (_mouseHeld) {
        input.PointerUp(kMouseFinger, at);
        _mouseHeld = false;
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
      const Vec2 at = MouseToScreen(event.motion.x, event.motion.y);
      if (_mouseHeld) {
        input.PointerMove(kMouseFinger, at);
      } else {
        input.PointerHover(at);
      }
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
      // A flipped wheel reports the opposite sign; negating it gives the same direction under
      // either system setting.
      const float steps =
          event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY : event.wheel.preciseY;
      input.Wheel(steps);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // the mouse events carry it
      const Vec2 at = FingerToScreen(event.tfinger.x, event.tfinger.y);
      if (event.type == SDL_FINGERDOWN) {
        input.PointerDown(BeginFinger(event.tfinger.touchId, event.tfinger.fingerId), at);
        return true;
      }
      const int id = FingerId(event.tfinger.touchId, event.tfinger.fingerId);
      if (id < 0) return true;  // began before we were listening
      if (event.type == SDL_FINGERMOTION) {
        input.PointerMove(id, at);
      } else {
        input.PointerUp(id, at);
        // Erased only after the release is sent; from here the id is free for the next finger.
        std::erase_if(_fingers, [&](const Finger& f) { return f.id == id; });
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event.key.repeat != 0) return true;
      // The keycode follows the keyboard layout, so a key counts by its symbol, not by its place
      // on the board.
      const Key key = KeyFor(event.key.keysym.sym);
      if (key == Key::Unknown) return true;
      if (event.type == SDL_KEYDOWN) {
        input.KeyDown(key);
      } else {
        input.KeyUp(key);
      }
      return true;
    }
    default:
      return false;
  }
}

Key EventTranslator::KeyFor(SDL_Keycode key) {
  // The three ranges are mapped by offset: SDLK_c is SDLK_a + 2 and becomes Key::A + 2. This holds
  // only while Key lists its letters, digits and function keys consecutively and in SDL's order.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_PAGEDOWN:
      return Key::PageDown;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftCtrl;
    case SDLK_RCTRL:
      return Key::RightCtrl;
    case SDLK_LALT:
      return Key::LeftAlt;
    case SDLK_RALT:
      return Key::RightAlt;
    default:
      // Translate then sends nothing for the key but still reports it as input.
      return Key::Unknown;
  }
}

}  // namespace engine::sdl
