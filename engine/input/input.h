// The input model the frame loop reads: touches with phases, the pointer, keys and the wheel.
// Screen positions are pixels with the origin at the bottom-left and y pointing up (the convention of
// the whole engine: engine/render/camera.h converts them to rays and world points).
// The platform (or a test) feeds raw events at any time; BeginFrame(), run once at the input phase of
// each frame, turns them into this frame's touch list and key state.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  int fingerId = 0;              // stable for the touch's whole life
  glm::vec2 position{0.0f};      // pixels, bottom-left origin
  glm::vec2 deltaPosition{0.0f}; // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

enum class Key : std::uint8_t {
  Unknown, Escape, Return, Space, Backspace, Tab, Delete,
  Left, Right, Up, Down, Home, End, PageUp, PageDown,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

class Input {
 public:
  // Raw events, applied in order at the next BeginFrame().
  void PointerDown(int fingerId, glm::vec2 position);   // a touch (or the left mouse button) begins
  void PointerMove(int fingerId, glm::vec2 position);   // it moves; ignored for an unknown finger
  void PointerUp(int fingerId, glm::vec2 position);     // it ends
  void PointerCancel(int fingerId);                      // the system took it away
  void PointerHover(glm::vec2 position);                 // the mouse moves with no button held
  void KeyDown(Key key);                                 // key pressed (auto-repeat is the platform's to drop)
  void KeyUp(Key key);                                   // key released
  void Wheel(float steps);                               // scroll wheel, positive away from the user
  void ReleaseAll();                                     // focus lost: cancel touches, release keys

  void BeginFrame();  // builds this frame's state from the events since the last call

  const std::vector<Touch>& AllTouches() const { return _touches; }  // every touch, in begin order
  std::vector<Touch> GameTouches() const;            // touches not claimed by the UI, in begin order
  void Claim(int fingerId);                          // the UI owns this touch until it ends
  bool IsClaimed(int fingerId) const;                // whether the UI owns it

  bool GetKeyDown(Key key) const;   // went down during this frame
  const std::vector<Key>& KeysDown() const { return _downOrder; }  // keys that went down this frame, in order
  bool GetKey(Key key) const;       // is held
  bool GetKeyUp(Key key) const;     // went up during this frame
  // This frame's keys were used by a modal surface (a dialog): for the rest of the frame no key went down or up
  // (GetKeyDown, KeysDown, GetKeyUp); what is held stays held.
  void ClaimKeys();
  void ClaimKey(Key key);  // one key's press and release this frame were the UI's (a focused button took Enter)
  glm::vec2 PointerPosition() const { return _pointer; }  // last known pointer position
  // The pointer is a mouse moved with no button held since the last touch began or ended: hover looks follow it.
  // A tap leaves no hover behind (a phone's last touch point is no pointer, nor a mouse that has not moved since).
  bool IsHovering() const { return _hovering; }
  float WheelDelta() const { return _wheel; }              // wheel steps during this frame

 private:
  enum class EventKind : std::uint8_t { Down, Move, Up, Cancel, Hover, KeyDown, KeyUp, Wheel, ReleaseAll };
  struct Event {
    EventKind kind;
    int fingerId;
    glm::vec2 position;
    Key key;
    float value;
  };
  struct Active {
    Touch touch;
    glm::vec2 frameStart{0.0f};
    bool claimed = false;
    bool endNextFrame = false;   // began and ended within one frame: Began now, Ended next frame
    bool cancelNextFrame = false;
  };
  Active* FindActive(int fingerId);
  void Push(Event event) { _events.push_back(event); }

  std::vector<Event> _events;
  std::vector<Active> _active;
  std::vector<Touch> _touches;
  bool _held[static_cast<int>(Key::Count)] = {};
  bool _down[static_cast<int>(Key::Count)] = {};
  bool _up[static_cast<int>(Key::Count)] = {};
  std::vector<Key> _downOrder;
  glm::vec2 _pointer{0.0f};
  bool _hovering = false;
  float _wheel = 0.0f;
};

}  // namespace engine
