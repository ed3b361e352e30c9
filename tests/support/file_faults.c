// See file_faults.h. The real calls are found with dlsym(RTLD_NEXT); a file descriptor's path is remembered
// from the open that made it, so that write and fsync can be matched by file.
#define _GNU_SOURCE
#include "file_faults.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

// Wrappers with the C library's own names run first, ask whether a rule wants the call to fail,
// and otherwise pass it on to the real function. Opens and renames are matched by path in Fault;
// reads, writes and syncs go through FdFault, which looks up the path that an earlier open left in
// gPaths. The rules, the hit count and that path table are shared by all threads under gLock.
// Rules come from the functions of the header or, before main starts, from the environment.
enum Call { kOpen, kRead, kWrite, kFsync, kRename, kOpenWrite, kCreate, kCallCount };
// Indexed by enum Call, so the names must stay in the order of the enumerators.
static const char* const kCallNames[kCallCount] = {"open", "read", "write", "fsync", "rename", "openw", "create"};

#define MAX_RULES 32
// Descriptors from this number up are not remembered, so reads, writes and syncs on them always go
// through.
#define MAX_FDS 4096
#define MAX_PART 256

struct Rule {
  enum Call call;
  char part[MAX_PART];
  int error;
  // Counts down as the rule fires; at 0 the rule stays in the table but no longer matches.
  int count;  // < 0: unlimited
};

static pthread_mutex_t gLock = PTHREAD_MUTEX_INITIALIZER;
static struct Rule gRules[MAX_RULES];
static int gRuleCount = 0;
static int gHits = 0;
// Owned strdup copies indexed by descriptor; NULL means no path is known for it.
static char* gPaths[MAX_FDS];

// Declares a static pointer in the calling function and looks it up on first use. RTLD_NEXT skips
// this library's own wrapper, which would otherwise call itself without end. It expands to two
// statements, so it belongs directly in a function's block, not under an unbraced if.
#define REAL(name, type)                  \
  static __typeof__(&name) real_##name = NULL; \
  if (!real_##name) real_##name = (__typeof__(&name))dlsym(RTLD_NEXT, #name)

static int CallFromName(const char* name) {
  for (int i = 0; i < kCallCount; ++i)
    if (strcmp(kCallNames[i], name) == 0) return i;
  return -1;
}

int vaskor_faults_add(const char* call, const char* pathPart, int error, int count) {
  const int index = CallFromName(call);
  if (index < 0) return -1;
  pthread_mutex_lock(&gLock);
  if (gRuleCount < MAX_RULES) {
    struct Rule* rule = &gRules[gRuleCount++];
    rule->call = (enum Call)index;
    // A null part becomes the empty string, which strstr finds in every path. Parts over 255
    // characters are cut to fit.
    snprintf(rule->part, sizeof rule->part, "%s", pathPart ? pathPart : "");
    rule->error = error;
    rule->count = count;
  }
  pthread_mutex_unlock(&gLock);
  return 0;
}

// The remembered paths are kept, so files that are already open still match rules added later.
void vaskor_faults_clear(void) {
  pthread_mutex_lock(&gLock);
  gRuleCount = 0;
  gHits = 0;
  pthread_mutex_unlock(&gLock);
}

int vaskor_faults_hits(void) {
  pthread_mutex_lock(&gLock);
  const int hits = gHits;
  pthread_mutex_unlock(&gLock);
  return hits;
}

// The errno the call must fail with, or 0 to let it through.
static int Fault(enum Call call, const char* path) {
  if (!path) return 0;
  int error = 0;
  pthread_mutex_lock(&gLock);
  // Stops at the first rule that gives an error, so one call uses up one rule's count. With two
  // matching rules of count 1, the first call spends the first rule and the next call the second.
  for (int i = 0; i < gRuleCount && !error; ++i) {
    struct Rule* rule = &gRules[i];
    if (rule->call != call || rule->count == 0 || !strstr(path, rule->part)) continue;
    if (rule->count > 0) --rule->count;
    error = rule->error;
    ++gHits;
  }
  pthread_mutex_unlock(&gLock);
  return error;
}

static void Remember(int fd, const char* path) {
  if (fd < 0 || fd >= MAX_FDS) return;
  pthread_mutex_lock(&gLock);
  // The descriptor number may have been used before; its old path is freed before the new one
  // takes its place.
  free(gPaths[fd]);
  gPaths[fd] = path ? strdup(path) : NULL;
  pthread_mutex_unlock(&gLock);
}

static int FdFault(enum Call call, int fd) {
  if (fd < 0 || fd >= MAX_FDS) return 0;
  char path[4096];
  pthread_mutex_lock(&gLock);
  const int known = gPaths[fd] != NULL && gRuleCount > 0;
  // Copied out under the lock because another thread may close the descriptor and free the string,
  // and because Fault takes the same lock, which is not recursive.
  if (known) snprintf(path, sizeof path, "%s", gPaths[fd]);
  pthread_mutex_unlock(&gLock);
  return known ? Fault(call, path) : 0;
}

static int ErrorFromName(const char* name) {
  static const struct {
    const char* name;
    int value;
  } kNames[] = {{"ENOSPC", ENOSPC}, {"EIO", EIO},       {"EACCES", EACCES}, {"EROFS", EROFS},
                {"EDQUOT", EDQUOT}, {"EPERM", EPERM},   {"EBUSY", EBUSY},   {"EAGAIN", EAGAIN}};
  for (size_t i = 0; i < sizeof kNames / sizeof kNames[0]; ++i)
    if (strcmp(kNames[i].name, name) == 0) return kNames[i].value;
  // Anything not in the table is read as a number, so "5" gives 5.
  return atoi(name);
}

// As a constructor this runs when the library is loaded, so a preloaded program has its rules
// before main makes its first file call.
__attribute__((constructor)) static void ReadEnvironment(void) {
  const char* faults = getenv("VASKOR_FAULTS");
  if (!faults || !*faults) return;
  // strtok_r writes into its input, so it works on a copy and the environment stays intact.
  char* copy = strdup(faults);
  char* save = NULL;
  for (char* item = strtok_r(copy, ";", &save); item; item = strtok_r(NULL, ";", &save)) {
    char* fields[4] = {NULL, NULL, NULL, NULL};
    char* inner = NULL;
    int n = 0;
    // The nested split needs its own save pointer. "write:EIO:save:2" becomes call write, error
    // EIO, part "save", count 2; without the last field the count is -1. Neighbouring separators
    // count as one, so a part cannot be empty here, nor contain ":" or ";".
    for (char* field = strtok_r(item, ":", &inner); field && n < 4; field = strtok_r(NULL, ":", &inner))
      fields[n++] = field;
    if (n < 3 || vaskor_faults_add(fields[0], fields[2], ErrorFromName(fields[1]), n == 4 ? atoi(fields[3]) : -1))
      fprintf(stderr, "file_faults: ignored the rule \"%s\"\n", item);
  }
  free(copy);
}

// [SECTION] the calls

// A file that does not exist yet (an open with O_CREAT would make it).
static int IsNew(int dirfd, const char* path) {
  REAL(faccessat, int (*)(int, const char*, int, int));
  // The probe sets errno when the file is missing; it is put back so that a successful open leaves
  // no trace of it.
  const int saved = errno;
  const int isNew = real_faccessat(dirfd, path, F_OK, 0) != 0 && errno == ENOENT;
  errno = saved;
  return isNew;
}

static int OpenWith(int (*real)(int, const char*, int, ...), int dirfd, const char* path, int flags, mode_t mode) {
  // O_RDONLY is zero and has to be compared under O_ACCMODE. A read-only open that creates,
  // truncates or appends counts as writing too.
  const int writes = (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC | O_APPEND)) != 0;
  int error = Fault(kOpen, path);
  // The checks go from general to narrow and stop at the first error, so a failed open is counted
  // once. They come before the real call, so a failed open neither creates nor truncates the file.
  if (!error && writes) error = Fault(kOpenWrite, path);
  if (!error && (flags & O_CREAT) && IsNew(dirfd, path)) error = Fault(kCreate, path);
  if (error) {
    errno = error;
    return -1;
  }
  const int fd = real(dirfd, path, flags, mode);
  if (fd >= 0) Remember(fd, path);
  return fd;
}

static mode_t ModeOf(int flags, va_list args) {
  // The mode argument exists only for these flags, and reading it otherwise would be undefined.
  // O_TMPFILE shares a bit with O_DIRECTORY, hence the comparison with the whole mask.
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? (mode_t)va_arg(args, int) : 0;
}

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  REAL(openat, int (*)(int, const char*, int, ...));
  return OpenWith(real_openat, AT_FDCWD, path, flags, mode);
}

// Programs built for large files may bind to the 64-bit names, so these need wrappers of their
// own.
int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  REAL(openat64, int (*)(int, const char*, int, ...));
  return OpenWith(real_openat64, AT_FDCWD, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  REAL(openat, int (*)(int, const char*, int, ...));
  return OpenWith(real_openat, dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  REAL(openat64, int (*)(int, const char*, int, ...));
  return OpenWith(real_openat64, dirfd, path, flags, mode);
}

static FILE* FopenWith(FILE* (*real)(const char*, const char*), const char* path, const char* mode) {
  const int writes = mode && (strchr(mode, 'w') || strchr(mode, 'a') || strchr(mode, '+'));
  int error = Fault(kOpen, path);
  if (!error && writes) error = Fault(kOpenWrite, path);
  // "r+" may write but never creates a file, so only "w" and "a" are tested here.
  if (!error && mode && (strchr(mode, 'w') || strchr(mode, 'a')) && IsNew(AT_FDCWD, path)) error = Fault(kCreate, path);
  if (error) {
    errno = error;
    return NULL;
  }
  FILE* file = real(path, mode);
  if (file) Remember(fileno(file), path);
  return file;
}

FILE* fopen(const char* path, const char* mode) {
  REAL(fopen, FILE * (*)(const char*, const char*));
  return FopenWith(real_fopen, path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
  REAL(fopen64, FILE * (*)(const char*, const char*));
  return FopenWith(real_fopen64, path, mode);
}

// A temporary file is always a new file opened for writing.
static int TempFault(const char* pattern) {
  int error = Fault(kOpen, pattern);
  if (!error) error = Fault(kOpenWrite, pattern);
  if (!error) error = Fault(kCreate, pattern);
  return error;
}

int mkstemp(char* pattern) {
  // Rules see the pattern with its placeholder letters, since the final name does not exist yet.
  const int error = TempFault(pattern);
  if (error) {
    errno = error;
    return -1;
  }
  REAL(mkstemp, int (*)(char*));
  const int fd = real_mkstemp(pattern);
  // The real call has written the final name into pattern, and that name is what later writes are
  // matched against.
  if (fd >= 0) Remember(fd, pattern);
  return fd;
}

int mkostemp(char* pattern, int flags) {
  const int error = TempFault(pattern);
  if (error) {
    errno = error;
    return -1;
  }
  REAL(mkostemp, int (*)(char*, int));
  const int fd = real_mkostemp(pattern, flags);
  if (fd >= 0) Remember(fd, pattern);
  return fd;
}

int close(int fd) {
  // Forgotten before the real close: once closed, the number may go to another thread's open,
  // whose new path would then be erased.
  Remember(fd, NULL);
  REAL(close, int (*)(int));
  return real_close(fd);
}

int fclose(FILE* file) {
  if (file) Remember(fileno(file), NULL);
  REAL(fclose, int (*)(FILE*));
  return real_fclose(file);
}

// Returns -1 from the enclosing wrapper before the real call, so a failed write moves no data. The
// loop makes it act as a single statement.
#define FAIL_FD(call, fd)                    \
  do {                                       \
    const int error_ = FdFault(call, fd);    \
    if (error_) {                            \
      errno = error_;                        \
      return -1;                             \
    }                                        \
  } while (0)

ssize_t read(int fd, void* buffer, size_t size) {
  FAIL_FD(kRead, fd);
  REAL(read, ssize_t (*)(int, void*, size_t));
  return real_read(fd, buffer, size);
}

ssize_t pread(int fd, void* buffer, size_t size, off_t offset) {
  FAIL_FD(kRead, fd);
  REAL(pread, ssize_t (*)(int, void*, size_t, off_t));
  return real_pread(fd, buffer, size, offset);
}

ssize_t pread64(int fd, void* buffer, size_t size, off_t offset) {
  FAIL_FD(kRead, fd);
  REAL(pread64, ssize_t (*)(int, void*, size_t, off_t));
  return real_pread64(fd, buffer, size, offset);
}

ssize_t write(int fd, const void* buffer, size_t size) {
  FAIL_FD(kWrite, fd);
  REAL(write, ssize_t (*)(int, const void*, size_t));
  return real_write(fd, buffer, size);
}

ssize_t pwrite(int fd, const void* buffer, size_t size, off_t offset) {
  FAIL_FD(kWrite, fd);
  REAL(pwrite, ssize_t (*)(int, const void*, size_t, off_t));
  return real_pwrite(fd, buffer, size, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t size, off_t offset) {
  FAIL_FD(kWrite, fd);
  REAL(pwrite64, ssize_t (*)(int, const void*, size_t, off_t));
  return real_pwrite64(fd, buffer, size, offset);
}

int fsync(int fd) {
  FAIL_FD(kFsync, fd);
  REAL(fsync, int (*)(int));
  return real_fsync(fd);
}

int fdatasync(int fd) {
  FAIL_FD(kFsync, fd);
  REAL(fdatasync, int (*)(int));
  return real_fdatasync(fd);
}

int rename(const char* from, const char* to) {
  // Only the target is matched, so a save written to a temporary file and then renamed is caught
  // by its final name. Descriptors open across the rename keep the path they were opened with.
  const int error = Fault(kRename, to);
  if (error) {
    errno = error;
    return -1;
  }
  REAL(rename, int (*)(const char*, const char*));
  return real_rename(from, to);
}
