#include "engine/input/input.h"

#include <algorithm>

namespace engine {

void Input::PointerDown(int fingerId, glm::vec2 position) {
  Push({EventKind::Down, fingerId, position, Key::Unknown, 0.0f});
}
void Input::PointerMove(int fingerId, glm::vec2 position) {
  Push({EventKind::Move, fingerId, position, Key::Unknown, 0.0f});
}
void Input::PointerUp(int fingerId, glm::vec2 position) {
  Push({EventKind::Up, fingerId, position, Key::Unknown, 0.0f});
}
void Input::PointerCancel(int fingerId) { Push({EventKind::Cancel, fingerId, {}, Key::Unknown, 0.0f}); }
void Input::PointerHover(glm::vec2 position) { Push({EventKind::Hover, 0, position, Key::Unknown, 0.0f}); }
void Input::KeyDown(Key key) { Push({EventKind::KeyDown, 0, {}, key, 0.0f}); }
void Input::KeyUp(Key key) { Push({EventKind::KeyUp, 0, {}, key, 0.0f}); }
void Input::Wheel(float steps) { Push({EventKind::Wheel, 0, {}, Key::Unknown, steps}); }
void Input::ReleaseAll() { Push({EventKind::ReleaseAll, 0, {}, Key::Unknown, 0.0f}); }

Input::Active* Input::FindActive(int fingerId) {
  // Only a touch that is still down: a finger may begin again in the frame that reports its last end.
  for (Active& active : _active) {
    if (active.touch.fingerId != fingerId || active.endNextFrame || active.cancelNextFrame) continue;
    if (active.touch.phase == TouchPhase::Ended || active.touch.phase == TouchPhase::Cancelled) continue;
    return &active;
  }
  return nullptr;
}

void Input::BeginFrame() {
  // Touches reported as ended or cancelled last frame are gone now.
  std::erase_if(_active, [](const Active& a) {
    return a.touch.phase == TouchPhase::Ended || a.touch.phase == TouchPhase::Cancelled;
  });
  std::fill(std::begin(_down), std::end(_down), false);
  std::fill(std::begin(_up), std::end(_up), false);
  _downOrder.clear();
  _wheel = 0.0f;

  for (Active& active : _active) {
    active.frameStart = active.touch.position;
    if (active.endNextFrame) {
      active.touch.phase = TouchPhase::Ended;
    } else if (active.cancelNextFrame) {
      active.touch.phase = TouchPhase::Cancelled;
    } else {
      active.touch.phase = TouchPhase::Stationary;
    }
  }

  // A finger that went down in this frame shows its Began where it went down: its later events
  // (a drag or a lift that arrived before the frame could run) wait for the next frame. On a slow frame
  // a press and the first moves arrive together, and a drag must still start on what was touched.
  std::vector<Event> deferred;
  std::vector<int> begun;
  for (const Event& event : _events) {
    const bool pointerEvent = event.kind == EventKind::Down || event.kind == EventKind::Move ||
                              event.kind == EventKind::Up || event.kind == EventKind::Cancel;
    if (pointerEvent && std::find(begun.begin(), begun.end(), event.fingerId) != begun.end()) {
      deferred.push_back(event);
      continue;
    }
    if (event.kind == EventKind::Down) begun.push_back(event.fingerId);
    const auto keyIndex = static_cast<std::size_t>(event.key);
    switch (event.kind) {
      case EventKind::Down: {
        _pointer = event.position;
        _hovering = false;
        if (Active* old = FindActive(event.fingerId)) {
          // The finger came down again before its lift arrived: the old touch ended where it was.
          if (old->touch.phase == TouchPhase::Began) {
            old->endNextFrame = true;
          } else {
            old->touch.phase = TouchPhase::Ended;
          }
        }
        Active active;
        active.touch = {event.fingerId, event.position, {0.0f, 0.0f}, TouchPhase::Began};
        active.frameStart = event.position;
        _active.push_back(active);
        break;
      }
      case EventKind::Move:
        if (Active* active = FindActive(event.fingerId)) {
          _pointer = event.position;
          active->touch.position = event.position;
        }
        break;
      case EventKind::Up:
        if (Active* active = FindActive(event.fingerId)) {
          _pointer = event.position;
          _hovering = false;
          active->touch.position = event.position;
          if (active->touch.phase == TouchPhase::Began) {
            active->endNextFrame = true;
          } else {
            active->touch.phase = TouchPhase::Ended;
          }
        }
        break;
      case EventKind::Cancel:
        if (Active* active = FindActive(event.fingerId)) {
          if (active->touch.phase == TouchPhase::Began) {
            active->cancelNextFrame = true;
          } else {
            active->touch.phase = TouchPhase::Cancelled;
          }
        }
        break;
      case EventKind::Hover:
        _pointer = event.position;
        _hovering = true;
        break;
      case EventKind::KeyDown:
        if (!_held[keyIndex]) {
          _down[keyIndex] = true;
          _downOrder.push_back(event.key);
        }
        _held[keyIndex] = true;
        break;
      case EventKind::KeyUp:
        if (_held[keyIndex]) _up[keyIndex] = true;
        _held[keyIndex] = false;
        break;
      case EventKind::Wheel:
        _wheel += event.value;
        break;
      case EventKind::ReleaseAll:
        _hovering = false;
        for (Active& active : _active) active.touch.phase = TouchPhase::Cancelled;
        for (std::size_t k = 0; k < std::size(_held); ++k) {
          if (_held[k]) _up[k] = true;
          _held[k] = false;
        }
        break;
    }
  }
  _events = std::move(deferred);

  _touches.clear();
  for (Active& active : _active) {
    active.touch.deltaPosition = active.touch.position - active.frameStart;
    if (active.touch.phase == TouchPhase::Stationary && active.touch.deltaPosition != glm::vec2(0.0f))
      active.touch.phase = TouchPhase::Moved;
    _touches.push_back(active.touch);
  }
}

std::vector<Touch> Input::GameTouches() const {
  std::vector<Touch> touches;
  touches.reserve(_touches.size());
  for (const Active& active : _active)
    if (!active.claimed) touches.push_back(active.touch);
  return touches;
}

void Input::Claim(int fingerId) {
  // The newest touch of that finger, even a tap that began and ended within this frame.
  for (auto it = _active.rbegin(); it != _active.rend(); ++it) {
    if (it->touch.fingerId != fingerId) continue;
    it->claimed = true;
    return;
  }
}

bool Input::IsClaimed(int fingerId) const {
  // The newest touch of that finger decides (an ended one may share its id for a frame).
  for (auto it = _active.rbegin(); it != _active.rend(); ++it)
    if (it->touch.fingerId == fingerId) return it->claimed;
  return false;
}

void Input::ClaimKeys() {
  std::fill(std::begin(_down), std::end(_down), false);
  std::fill(std::begin(_up), std::end(_up), false);
  _downOrder.clear();
}

void Input::ClaimKey(Key key) {
  _down[static_cast<std::size_t>(key)] = false;
  _up[static_cast<std::size_t>(key)] = false;
  std::erase(_downOrder, key);
}

bool Input::GetKeyDown(Key key) const { return _down[static_cast<std::size_t>(key)]; }
bool Input::GetKey(Key key) const { return _held[static_cast<std::size_t>(key)]; }
bool Input::GetKeyUp(Key key) const { return _up[static_cast<std::size_t>(key)]; }

}  // namespace engine
