/*
 * Checks that clipboard text goes through SDL when its video subsystem is up and is otherwise held
 * in the process. The first test requires video to be off, so the second one starts the subsystem
 * itself and shuts it down again at its end.
 */
#include "engine/device/clipboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.h"

namespace engine {
namespace {

TEST(Clipboard, WithoutAWindowKeepsTheTextInsideTheGameAndSaysSoOnce) {
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  log::Capture capture;
  EXPECT_FALSE(ClipboardIsSystem());
  EXPECT_FALSE(SetClipboardText("first")) << "not the system clipboard";
  EXPECT_EQ(GetClipboardText(), "first");
  SetClipboardText("Grüße, 你好");
  EXPECT_EQ(GetClipboardText(), "Grüße, 你好");
  SetClipboardText("");
  EXPECT_EQ(GetClipboardText(), "");
  EXPECT_LE(capture.Lines().size(), 1u) << "at most the one line of the first use";
  for (const auto& line : capture.Lines()) EXPECT_EQ(line.level, log::Level::Info) << line.text;
}

TEST(Clipboard, WithAVideoSubsystemUsesSdlsClipboard) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  EXPECT_TRUE(ClipboardIsSystem());
  EXPECT_TRUE(SetClipboardText("https://example.org/invite"));
  char* fromSdl = SDL_GetClipboardText();
  EXPECT_STREQ(fromSdl, "https://example.org/invite");
  // SDL hands out an allocated copy that the caller must release with SDL_free.
  SDL_free(fromSdl);
  SDL_SetClipboardText("set elsewhere");
  EXPECT_EQ(GetClipboardText(), "set elsewhere");
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  ::unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace engine
