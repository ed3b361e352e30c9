// Misuse of the engine by our own code: ENGINE_ASSERT stops with a message that says how to fix it.
// Bad data from outside never asserts; it is logged and replaced (see engine/core/log.h).
#pragma once

namespace engine::detail {
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);
}

#define ENGINE_ASSERT(condition, message)                                          \
  do {                                                                             \
    if (!(condition)) ::engine::detail::AssertFailed(#condition, message, __FILE__, __LINE__); \
  } while (false)
