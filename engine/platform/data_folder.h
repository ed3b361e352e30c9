// The folder where the game keeps the player's files (preferences, achievements, analytics, the log), and the
// crash-safe way to replace a file in it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>

namespace engine {

std::filesystem::path DataFolder();                               // SDL's pref path for Tarvo/Vaskor, created
void SetDataFolderOverride(const std::filesystem::path& folder);  // tests: DataFolder() returns this folder instead
void ClearDataFolderOverride();                                   // back to SDL's pref path

// Tells the platform that a file in the data folder was written: where the folder is not written through to
// lasting storage (the browser's, kept in IndexedDB), the file is stored now. Nothing to do on the desktop.
void PersistDataFile(const std::filesystem::path& file);

// A crash at any moment leaves either the old or the new content, never a mix: temp file in the same folder,
// write, fsync, rename over the file, fsync the folder.
bool WriteFileAtomically(const std::filesystem::path& file, std::span<const std::byte> bytes);  // false: failed, logged

}  // namespace engine
