// frame_log: an LD_PRELOAD library that notes the time of every frame a program shows, from outside the
// program, so that compare.sh measures any build alike (this tree's or an older one's):
//   FRAME_LOG=file LD_PRELOAD=.../libframe_log.so program ...
// Every SDL_GL_SwapWindow call appends one line to the file: CLOCK_MONOTONIC nanoseconds once the swap
// returned (the frame handed to the display). Lines are buffered and written at exit and every 256 frames.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef void (*SwapFunction)(void*);

static FILE* g_file = NULL;
static SwapFunction g_swap = NULL;
static unsigned long long g_times[256];
static int g_count = 0;

static void Flush(void) {
  if (!g_file) return;
  for (int i = 0; i < g_count; ++i) fprintf(g_file, "%llu\n", g_times[i]);
  g_count = 0;
  fflush(g_file);
}

__attribute__((constructor)) static void Open(void) {
  const char* path = getenv("FRAME_LOG");
  if (path && *path) g_file = fopen(path, "w");
  atexit(Flush);
}

void SDL_GL_SwapWindow(void* window) {
  if (!g_swap) g_swap = (SwapFunction)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  if (g_swap) g_swap(window);
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  g_times[g_count++] = (unsigned long long)now.tv_sec * 1000000000ull + (unsigned long long)now.tv_nsec;
  if (g_count == 256) Flush();
}
