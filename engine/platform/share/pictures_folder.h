// Where a desktop keeps the user's pictures, found the way xdg-user-dir finds it: the XDG_PICTURES_DIR entry of
// $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config), then $XDG_PICTURES_DIR, then ~/Pictures. Only a folder
// that exists counts; with none, the game's data folder is used (and said so in the log).
#pragma once

#include <filesystem>
#include <optional>

namespace engine {

std::optional<std::filesystem::path> UserPicturesFolder();   // the user's pictures folder, if there is one
std::filesystem::path PicturesFolderOrDataFolder();           // that, else DataFolder()

}  // namespace engine
