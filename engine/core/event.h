// Event<Args...>: a multicast event. Listeners run in the order they subscribed; a listener may
// subscribe or unsubscribe listeners (itself included) while the event is being raised.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Token = std::uint64_t;

  Token Subscribe(std::function<void(Args...)> listener) {  // returns the token to unsubscribe with
    const Token token = ++_nextToken;
    _listeners.push_back({token, std::move(listener)});
    return token;
  }
  void Unsubscribe(Token token) {  // unknown or repeated tokens are ignored
    for (auto& entry : _listeners)
      if (entry.token == token) entry.token = 0;
    if (_raising == 0) Compact();
  }
  void Raise(Args... args) {  // calls every listener subscribed when the call began
    ++_raising;
    const std::size_t count = _listeners.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (_listeners[i].token == 0) continue;
      auto listener = _listeners[i].listener;  // the vector may grow while it runs
      listener(args...);
    }
    if (--_raising == 0) Compact();
  }
  bool HasListeners() const {  // whether anyone is subscribed
    for (const auto& entry : _listeners)
      if (entry.token != 0) return true;
    return false;
  }
  std::size_t ListenerCount() const {  // subscribed listeners
    std::size_t n = 0;
    for (const auto& entry : _listeners) n += entry.token != 0 ? 1u : 0u;
    return n;
  }
  void Clear() {  // drops every listener
    for (auto& entry : _listeners) entry.token = 0;
    if (_raising == 0) Compact();
  }

 private:
  struct Entry {
    Token token;
    std::function<void(Args...)> listener;
  };
  void Compact() {
    std::erase_if(_listeners, [](const Entry& e) { return e.token == 0; });
  }
  std::vector<Entry> _listeners;
  Token _nextToken = 0;
  int _raising = 0;
};

}  // namespace engine
