// The folder where the game keeps the player's files (preferences, achievements, analytics, the log), and the
// crash-safe way to replace a file in it.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

std::filesystem::path DataFolder();                               // SDL's pref path for Tarvo/Vaskor, created
void SetDataFolderOverride(const std::filesystem::path& folder);  // tests: DataFolder() returns this folder instead
void ClearDataFolderOverride();                                   // back to SDL's pref path

// Tells the platform that a file in the data folder was written: where the folder is not written through to
// lasting storage (the browser's, kept in IndexedDB), the file is stored now. Nothing to do on the desktop.
void PersistDataFile(const std::filesystem::path& file);

// A crash at any moment leaves either the old or the new content, never a mix: temp file in the same folder,
// write, fsync, rename over the file, fsync the folder.
// false: failed, and logged in one line, or, when problem is given, not logged and said there for the caller's line.
bool WriteFileAtomically(const std::filesystem::path& file, std::span<const std::byte> bytes,
                         std::string* problem = nullptr);

// A whole file read in one go. Absent and unreadable are told apart: a file that exists but could not be read
// must be left as it is, never replaced by what the game would write in its absence.
struct FileRead {
  enum class Status { Read, Absent, Unreadable };
  Status status = Status::Absent;
  std::vector<std::byte> bytes;  // the content when Read
  std::string problem;           // why, when Unreadable
};
FileRead ReadWholeFile(const std::filesystem::path& file);  // logs nothing

// Removes the temporary files WriteFileAtomically leaves when the process dies mid-write ("<name>.tmp-XXXXXX"
// beside the file) that are older than minAge, so that a write still running in a second copy of the game is
// never touched. Returns how many it removed; logs each one it could not remove.
int RemoveStaleTempFiles(const std::filesystem::path& folder,
                         std::chrono::seconds minAge = std::chrono::seconds(60));

}  // namespace engine
