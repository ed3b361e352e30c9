/*
 * Keeps drawing callbacks sorted by order and runs them on a canvas. Remove only clears a
 * callback; the entry itself is erased at once when no Draw is running, otherwise when the
 * outermost Draw ends.
 */
#include "engine/render/overlay_list.h"

#include <algorithm>

namespace engine {

OverlayList::Token OverlayList::Add(int order, Callback callback) {
  const Token token = ++_nextToken;
  // upper_bound lands behind entries of equal order: adding 5 to orders 0, 5, 5, 9 inserts at
  // index 3, before the 9.
  const auto at = std::upper_bound(_entries.begin(), _entries.end(), order,
                                   [](int value, const Entry& entry) { return value < entry.order; });
  _entries.insert(at, {token, order, std::move(callback)});
  return token;
}

void OverlayList::Remove(Token token) {
  for (Entry& entry : _entries)
    if (entry.token == token) entry.callback = nullptr;
  if (_drawing == 0) std::erase_if(_entries, [](const Entry& entry) { return !entry.callback; });
}

bool OverlayList::IsEmpty() const {
  return std::none_of(_entries.begin(), _entries.end(), [](const Entry& entry) { return entry.callback != nullptr; });
}

void OverlayList::Draw(Canvas2D& canvas) {
  ++_drawing;
  // Copies of the callbacks, so that one which adds or removes entries does not move those it runs.
  std::vector<std::pair<Token, Callback>> running;
  running.reserve(_entries.size());
  for (const Entry& entry : _entries)
    if (entry.callback) running.emplace_back(entry.token, entry.callback);
  for (auto& item : running) {
    const Token token = item.first;
    // Looked up again before each call, because a callback that ran earlier in this loop may have
    // removed this one.
    const bool stillThere = std::any_of(_entries.begin(), _entries.end(),
                                        [&](const Entry& entry) { return entry.token == token && entry.callback; });
    if (stillThere) item.second(canvas);
  }
  if (--_drawing == 0) std::erase_if(_entries, [](const Entry& entry) { return !entry.callback; });
}

}  // namespace engine
