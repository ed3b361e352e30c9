/*
 * Looks for a folder to put screenshots in by trying candidates in a fixed order, and a candidate
 * that is missing or is no directory lets the search go on to the next. No state is kept: the
 * environment and the config file are read again at each call, so a folder created while the game
 * runs is found the next time. PicturesFolderOrDataFolder adds the fallback for callers that must
 * have a path.
 */
#include "engine/platform/share/pictures_folder.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"

namespace engine {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  // getenv gives null for an unset variable, which a std::string must not be built from; callers
  // therefore see unset and empty alike.
  return value ? value : "";
}

bool IsFolder(const std::filesystem::path& path) {
  std::error_code error;
  // A relative path would depend on the working directory, so it is refused. With the error code,
  // a failed lookup counts as no folder instead of throwing.
  return !path.empty() && path.is_absolute() && std::filesystem::is_directory(path, error);
}

// The value of XDG_PICTURES_DIR in user-dirs.dirs: a quoted path, absolute or starting with "$HOME/".
std::optional<std::filesystem::path> FromUserDirs(const std::string& home) {
  std::string config = Env("XDG_CONFIG_HOME");
  if (config.empty()) config = home + "/.config";
  // If the file cannot be opened the loop body never runs, and the empty result becomes nullopt
  // below.
  std::ifstream file(std::filesystem::path(config) / "user-dirs.dirs");
  std::string found;
  for (std::string line; std::getline(file, line);) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    if (line.compare(start, kKey.size(), kKey) != 0) continue;
    std::string value = line.substr(start + kKey.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // Replaces the five characters of "$HOME": with home "/home/u", "$HOME/Pics" becomes
    // "/home/u/Pics".
    if (value.starts_with("$HOME")) value = home + value.substr(5);
    found = value;   // the last entry wins, as when the shell sources the file
  }
  if (found.empty() || found == home || found == home + "/") return std::nullopt;   // "no such folder" in xdg terms
  return std::filesystem::path(found);
}

}  // namespace

std::optional<std::filesystem::path> UserPicturesFolder() {
  const std::string home = Env("HOME");
  if (!home.empty()) {
    if (auto configured = FromUserDirs(home); configured && IsFolder(*configured)) return configured;
  }
  if (std::filesystem::path fromEnv = Env("XDG_PICTURES_DIR"); IsFolder(fromEnv)) return fromEnv;
  if (!home.empty()) {
    if (std::filesystem::path pictures = std::filesystem::path(home) / "Pictures"; IsFolder(pictures)) return pictures;
  }
  return std::nullopt;
}

std::filesystem::path PicturesFolderOrDataFolder() {
  if (auto pictures = UserPicturesFolder()) return *pictures;
  log::Info("[Share] No pictures folder on this desktop; screenshots go to the data folder");
  return DataFolder();
}

}  // namespace engine
