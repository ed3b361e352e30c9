#include "engine/platform/data_folder.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/log.h"

#ifdef __EMSCRIPTEN__
extern "C" void vaskor_persist_data_file(const char* path);  // web/library.js
#endif

namespace engine {
namespace {

std::mutex gOverrideMutex;
std::optional<std::filesystem::path> gOverride;

// Creates the folder if needed; a failure is logged and the path still returned, so that the caller's own open
// fails and takes its usual fallback.
std::filesystem::path Ensured(std::filesystem::path folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) log::Error("Data folder: could not create " + folder.string() + " (" + error.message() + ")");
  return folder;
}

// write() may take fewer bytes than offered, so each pass drops the accepted part: of 10000 bytes
// with 4096 taken, 5904 remain. On false, errno still holds the cause, which WriteFileAtomically()
// reads.
bool WriteAll(int fd, std::span<const std::byte> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      // A signal arrived before anything was written; the same bytes are offered again.
      if (errno == EINTR) continue;
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::filesystem::path DataFolder() {
  {
    std::lock_guard lock(gOverrideMutex);
    if (gOverride) return Ensured(*gOverride);
  }
  // SDL_GetPrefPath needs no SDL_Init; it creates the folder and ends it with a separator.
  char* prefPath = SDL_GetPrefPath("Tarvo", "Vaskor");
  if (!prefPath) {
    static std::atomic<bool> logged = false;
    // exchange() returns the earlier value, so only the first failing call logs, even with several
    // threads here at once.
    if (!logged.exchange(true))
      log::Error(std::string("Data folder: SDL found none (") + SDL_GetError() + "); using the current folder");
    return std::filesystem::current_path();
  }
  // Copied because SDL's buffer is freed on the next line.
  std::string text = prefPath;
  SDL_free(prefPath);
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return Ensured(text);
}

void SetDataFolderOverride(const std::filesystem::path& folder) {
  std::lock_guard lock(gOverrideMutex);
  gOverride = folder;
}

void ClearDataFolderOverride() {
  std::lock_guard lock(gOverrideMutex);
  gOverride.reset();
}

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) : _file(folder / kFileName) {
#ifdef __EMSCRIPTEN__
  _result = Result::Taken;  // the page holds the browser's lock on the data folder (web/)
#else
  // Opening an existing file changes nothing in the folder. Read-only where writing is refused (a read-only folder
  // that already has the file still locks; emulated flocks may want a writable file, so that is tried first).
  // O_CLOEXEC: a program the game starts (the URL opener) must not keep the lock after the game has gone.
  _fd = ::open(_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  const int openError = errno;
  if (_fd < 0 && (openError == EACCES || openError == EROFS || openError == EPERM))
    _fd = ::open(_file.c_str(), O_RDONLY | O_CLOEXEC);
  if (_fd < 0) {
    _problem = std::string("open: ") + std::strerror(openError);
    return;
  }
  int taken = 0;
  do {
    taken = ::flock(_fd, LOCK_EX | LOCK_NB);
  } while (taken != 0 && errno == EINTR);
  if (taken == 0) {
    _result = Result::Taken;
    return;
  }
  const int error = errno;
  ::close(_fd);
  _fd = -1;
  if (error == EWOULDBLOCK) {
    _result = Result::HeldByAnother;
  } else {
    _problem = std::string("flock: ") + std::strerror(error);
  }
#endif
}

DataFolderLock::~DataFolderLock() {
  if (_fd >= 0) ::close(_fd);  // closing the last descriptor of the open file lets the lock go
}

void PersistDataFile(const std::filesystem::path& file) {
#ifdef __EMSCRIPTEN__
  vaskor_persist_data_file(file.c_str());
#else
  (void)file;
#endif
}

bool WriteFileAtomically(const std::filesystem::path& file, std::span<const std::byte> bytes, std::string* problem) {
  const auto fail = [&](std::string_view step, int error) {
    const std::string what = std::string(step) + " failed (" + std::strerror(error) + ")";
    if (problem)
      *problem = what;
    else
      log::Error("Could not write " + file.string() + ": " + what);
    return false;
  };
  // rename() cannot cross file systems, hence a sibling of the target rather than a file in the
  // system's temporary folder.
  const std::string pattern = file.string() + ".tmp-XXXXXX";
  // mkstemp() writes the letters it chose over the X's, so it needs a writable, null-terminated
  // buffer; the later rename and unlink use the resulting name.
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return fail("creating a temporary file", errno);

  // Empty as long as everything has succeeded. The first failure names its step and copies errno
  // at once, since close() and unlink() below may overwrite it.
  std::string_view step;
  int error = 0;
  if (!WriteAll(fd, bytes)) {
    step = "writing";
    error = errno;
  } else if (::fsync(fd) != 0) {
    step = "fsync";
    error = errno;
  }
  // Closes after a failed write as well, so the descriptor does not leak; its own error counts
  // only if nothing failed earlier.
  if (::close(fd) != 0 && step.empty()) {
    step = "closing";
    error = errno;
  }
  if (step.empty() && ::rename(temp.data(), file.c_str()) != 0) {
    step = "rename";
    error = errno;
  }
  // Up to here the target still has its old content, so dropping the temporary file undoes
  // everything.
  if (!step.empty()) {
    ::unlink(temp.data());
    return fail(step, error);
  }

  // The rename lives in the folder's entries: until they reach the disk a crash could bring the old file back.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The rename has already happened: false from here on means the new content is in place but not
  // confirmed on disk, and PersistDataFile() is not called.
  if (folderFd < 0) return fail("opening the folder", errno);
  const bool synced = ::fsync(folderFd) == 0;
  // Saved before close() can change it; used only when the fsync failed.
  error = errno;
  ::close(folderFd);
  if (!synced) return fail("fsync of the folder", error);
  PersistDataFile(file);
  return true;
}

FileRead ReadWholeFile(const std::filesystem::path& file) {
  FileRead result;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // The result starts out as Absent with no bytes, so it is returned as it is.
    if (errno == ENOENT) return result;
    result.status = FileRead::Status::Unreadable;
    result.problem = std::strerror(errno);
    return result;
  }
  std::byte chunk[16384];
  for (;;) {
    const ssize_t count = ::read(fd, chunk, sizeof chunk);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      result.status = FileRead::Status::Unreadable;
      result.problem = std::strerror(errno);
      // Drops the chunks read so far, so that half a file is never handed over as content.
      result.bytes.clear();
      ::close(fd);
      return result;
    }
    if (count == 0) break;
    result.bytes.insert(result.bytes.end(), chunk, chunk + count);
  }
  ::close(fd);
  result.status = FileRead::Status::Read;
  return result;
}

namespace {

// mkstemp's six letters from [A-Za-z0-9] after ".tmp-", after the name of the file being replaced.
bool IsTempFileName(std::string_view name) {
  constexpr std::string_view kMark = ".tmp-";
  constexpr std::size_t kLetters = 6;
  // The extra 1 demands a target name before the mark, 12 characters in all: "a.tmp-Ab12Cd" just
  // passes with its mark at 1, while ".tmp-Ab12Cd" is refused.
  if (name.size() < kMark.size() + kLetters + 1) return false;
  const std::size_t mark = name.size() - kLetters - kMark.size();
  if (name.substr(mark, kMark.size()) != kMark) return false;
  for (const char c : name.substr(name.size() - kLetters))
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

}  // namespace

int RemoveStaleTempFiles(const std::filesystem::path& folder, std::chrono::seconds minAge) {
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  // A missing or unreadable folder counts as nothing to remove and is not logged.
  if (error) return 0;
  const auto now = std::filesystem::file_time_type::clock::now();
  int removed = 0;
  for (const std::filesystem::directory_entry& entry : entries) {
    if (!IsTempFileName(entry.path().filename().string())) continue;
    std::error_code entryError;
    if (!entry.is_regular_file(entryError)) continue;
    const auto written = entry.last_write_time(entryError);
    // With a minAge of 60 s, a file written 30 s ago stays. So does one dated in the future, whose
    // age is negative, and one whose time cannot be read.
    if (entryError || now - written < minAge) continue;
    // remove() returns false without an error when the file is already gone, for example taken by
    // another copy of the game; that is neither counted nor logged.
    if (std::filesystem::remove(entry.path(), entryError))
      ++removed;
    else if (entryError)
      log::Warning("Data folder: could not remove the stale temporary file " + entry.path().string() + " (" +
                   entryError.message() + ")");
  }
  return removed;
}

}  // namespace engine
