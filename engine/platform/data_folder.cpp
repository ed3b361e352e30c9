#include "engine/platform/data_folder.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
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

bool WriteAll(int fd, std::span<const std::byte> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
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
    if (!logged.exchange(true))
      log::Error(std::string("Data folder: SDL found none (") + SDL_GetError() + "); using the current folder");
    return std::filesystem::current_path();
  }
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

void PersistDataFile(const std::filesystem::path& file) {
#ifdef __EMSCRIPTEN__
  vaskor_persist_data_file(file.c_str());
#else
  (void)file;
#endif
}

bool WriteFileAtomically(const std::filesystem::path& file, std::span<const std::byte> bytes) {
  const auto fail = [&](std::string_view step, int error) {
    log::Error("Could not write " + file.string() + ": " + std::string(step) + " failed (" + std::strerror(error) + ")");
    return false;
  };
  const std::string pattern = file.string() + ".tmp-XXXXXX";
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return fail("creating a temporary file", errno);

  std::string_view step;
  int error = 0;
  if (!WriteAll(fd, bytes)) {
    step = "writing";
    error = errno;
  } else if (::fsync(fd) != 0) {
    step = "fsync";
    error = errno;
  }
  if (::close(fd) != 0 && step.empty()) {
    step = "closing";
    error = errno;
  }
  if (step.empty() && ::rename(temp.data(), file.c_str()) != 0) {
    step = "rename";
    error = errno;
  }
  if (!step.empty()) {
    ::unlink(temp.data());
    return fail(step, error);
  }

  // The rename lives in the folder's entries: until they reach the disk a crash could bring the old file back.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return fail("opening the folder", errno);
  const bool synced = ::fsync(folderFd) == 0;
  error = errno;
  ::close(folderFd);
  if (!synced) return fail("fsync of the folder", error);
  PersistDataFile(file);
  return true;
}

}  // namespace engine
