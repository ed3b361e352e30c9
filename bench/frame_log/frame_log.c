// frame_log: an LD_PRELOAD library that notes what every frame a program shows cost, from outside the
// program, so that compare.sh measures any build alike (this tree's or an older one's):
//   FRAME_LOG=file LD_PRELOAD=.../libframe_log.so program ...
// Every SDL_GL_SwapWindow call appends one line to the file, five numbers:
//   1  CLOCK_MONOTONIC nanoseconds once the swap returned (the frame handed to the display)
//   2  the same when the swap was called
//   3  the process' CPU time so far (all threads: a software rasteriser's too), nanoseconds
//   4  how long the thread that swaps slept or yielded since its last swap returned (nanosleep,
//      clock_nanosleep, sched_yield: a paced loop's wait for its point on the grid), nanoseconds
//   5  the samples per pixel of the window's framebuffer (GL_SAMPLES, read at the first swap)
// So a frame's work is the time from the last swap's return to this one's, less the time waited in between.
// Lines are buffered and written at exit and every 256 frames.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef void (*SwapFunction)(void*);
typedef void* (*ProcAddressFunction)(const char*);
typedef void (*GetIntegervFunction)(unsigned int, int*);
typedef int (*NanosleepFunction)(const struct timespec*, struct timespec*);
typedef int (*ClockNanosleepFunction)(clockid_t, int, const struct timespec*, struct timespec*);
typedef int (*YieldFunction)(void);

struct Frame {
  unsigned long long returned;
  unsigned long long called;
  unsigned long long cpu;
  unsigned long long waited;
};

static FILE* g_file = NULL;
static SwapFunction g_swap = NULL;
static struct Frame g_frames[256];
static int g_count = 0;
static int g_samples = -1;
static __thread unsigned long long t_waited = 0;  // since this thread's last swap

static unsigned long long Now(clockid_t clock) {
  struct timespec now;
  clock_gettime(clock, &now);
  return (unsigned long long)now.tv_sec * 1000000000ull + (unsigned long long)now.tv_nsec;
}

static void Flush(void) {
  if (!g_file) return;
  for (int i = 0; i < g_count; ++i)
    fprintf(g_file, "%llu %llu %llu %llu %d\n", g_frames[i].returned, g_frames[i].called, g_frames[i].cpu,
            g_frames[i].waited, g_samples);
  g_count = 0;
  fflush(g_file);
}

__attribute__((constructor)) static void Open(void) {
  const char* path = getenv("FRAME_LOG");
  if (path && *path) g_file = fopen(path, "w");
  atexit(Flush);
}

// The samples of the current context's framebuffer, through SDL (which loaded GL); -1 when it cannot be read.
static int Samples(void) {
  ProcAddressFunction procAddress = (ProcAddressFunction)dlsym(RTLD_DEFAULT, "SDL_GL_GetProcAddress");
  GetIntegervFunction getIntegerv = procAddress ? (GetIntegervFunction)procAddress("glGetIntegerv") : NULL;
  int samples = -1;
  if (getIntegerv) getIntegerv(0x80A9, &samples);  // GL_SAMPLES
  return samples;
}

void SDL_GL_SwapWindow(void* window) {
  if (!g_swap) g_swap = (SwapFunction)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  if (g_samples < 0) g_samples = Samples();
  const unsigned long long called = Now(CLOCK_MONOTONIC);
  if (g_swap) g_swap(window);
  struct Frame* frame = &g_frames[g_count++];
  frame->returned = Now(CLOCK_MONOTONIC);
  frame->called = called;
  frame->cpu = Now(CLOCK_PROCESS_CPUTIME_ID);
  frame->waited = t_waited;
  t_waited = 0;
  if (g_count == 256) Flush();
}

// The waits, timed and passed on.
int nanosleep(const struct timespec* duration, struct timespec* left) {
  static NanosleepFunction next = NULL;
  if (!next) next = (NanosleepFunction)dlsym(RTLD_NEXT, "nanosleep");
  const unsigned long long begin = Now(CLOCK_MONOTONIC);
  const int result = next(duration, left);
  t_waited += Now(CLOCK_MONOTONIC) - begin;
  return result;
}

int clock_nanosleep(clockid_t clock, int flags, const struct timespec* until, struct timespec* left) {
  static ClockNanosleepFunction next = NULL;
  if (!next) next = (ClockNanosleepFunction)dlsym(RTLD_NEXT, "clock_nanosleep");
  const unsigned long long begin = Now(CLOCK_MONOTONIC);
  const int result = next(clock, flags, until, left);
  t_waited += Now(CLOCK_MONOTONIC) - begin;
  return result;
}

int sched_yield(void) {
  static YieldFunction next = NULL;
  if (!next) next = (YieldFunction)dlsym(RTLD_NEXT, "sched_yield");
  const unsigned long long begin = Now(CLOCK_MONOTONIC);
  const int result = next();
  t_waited += Now(CLOCK_MONOTONIC) - begin;
  return result;
}
