// Cases about the desktop platform itself (worker threads, XDG folders, the system's URL opener, locales
// read from the process environment). The browser build has none of these: it skips them, saying why.
#pragma once

#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#define VASKOR_DESKTOP_ONLY(reason) GTEST_SKIP() << "desktop only: " << (reason)
#else
#define VASKOR_DESKTOP_ONLY(reason) static_cast<void>(reason)
#endif
