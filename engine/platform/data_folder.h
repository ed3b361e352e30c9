// The folder where the game keeps the player's files (preferences, achievements, analytics, the log), the lock that
// keeps it to one running copy of the game, and the crash-safe way to replace a file in it.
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

// The one owner of a data folder: an exclusive flock on "vaskor.lock" in it, held while the object lives. The kernel
// drops it when the process ends, however it ends, so a crash never leaves the folder locked; the file itself stays.
// Trying never waits and writes nothing when another copy holds the lock (the file is only opened then), so that a
// second copy can stop, or hand what it was started with to the copy that runs, leaving the folder as it was.
// In the browser the page locks its data folder itself: there it is Taken at once and no file is made.
class DataFolderLock {
 public:
  static constexpr const char* kFileName = "vaskor.lock";  // its name in the data folder
  enum class Result {
    Taken,          // this process owns the folder until the object goes
    HeldByAnother,  // another process (another copy of the game) owns it
    Failed,         // could not be tried (a read-only folder, no flock there): see Problem()
  };

  explicit DataFolderLock(const std::filesystem::path& folder);  // tries once, at once; logs nothing
  ~DataFolderLock();                                             // lets the lock go
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  Result GetResult() const { return _result; }                 // what trying gave
  const std::string& Problem() const { return _problem; }      // why, when Failed: "open: Permission denied"
  const std::filesystem::path& File() const { return _file; }  // the lock file

 private:
  std::filesystem::path _file;
  Result _result = Result::Failed;
  std::string _problem;
  int _fd = -1;  // open while Taken
};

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
