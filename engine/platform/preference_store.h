// The player's preferences: typed key/value pairs kept in memory and written to SQLite on Save().
//
// Reads never touch the database: opening loads every row, and Set/Delete change the memory copy and remember
// the key as changed. Save() writes only the changed keys (upserts and deletes) in one transaction, so rows this
// store never touched — including rows it could not read — stay as they are. The journal is WAL with synchronous
// FULL: once Save() returns true the change survives a crash or power loss. Nothing is saved implicitly, not even
// by the destructor; the app saves on orderly quit and when it goes to the background.
//
// Bad data from outside never stops the game: a damaged file is kept under another name and a fresh store is
// started, unreadable rows are skipped, and a failed Save() keeps the changes for the next one.
//
// A file that can be read but not written (a read-only file or folder) is read whole, opened read-only or, where
// its journal cannot be opened either, as an unchanging file; a file that cannot be opened at all (after retrying
// for up to 2 s: another process holds it) is not read, and the run goes on defaults. Either way Save() writes
// nothing: the store remembers, per key, the row it read (or that it read none) beside this run's value, and only
// TryAgain() writes, merging the two with the file's rows as they are then, so that nothing computed in the
// absence of a row (a default, a counter started again, a new saved game) replaces it. Main thread only.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/platform/preference_merge.h"

struct sqlite3;

namespace engine {

class PreferenceStore {
 public:
  static constexpr std::string_view kFileName = "preferences.sqlite3";  // its name in the data folder

  enum class Access {
    Writable,  // read and written as usual
    ReadOnly,  // read whole, but it cannot be written (found at start or when a save was refused)
    Unread,    // could not be opened: this run holds only what it set itself
  };

  PreferenceStore();                                       // in memory only: Save() succeeds and writes nothing
  explicit PreferenceStore(std::filesystem::path file);    // opens (or creates) the file and loads every row;
                                                           // retries up to 2 s while it cannot be opened
  ~PreferenceStore();                                      // does not save; clears the current store if it is this
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  static std::filesystem::path DefaultFile();              // DataFolder() / "preferences.sqlite3"
  static void SetOpenRetryTime(std::chrono::milliseconds time);  // how long a start retries (2 s; tools: less)

  bool HasKey(std::string_view key) const;                                    // holds a value of either type
  std::optional<int> TryGetInt(std::string_view key) const;                  // the integer, or nothing if absent/a string
  int GetInt(std::string_view key, int defaultValue = 0) const;               // defaultValue if absent or a string
  void SetInt(std::string_view key, int value);                               // pending until Save()
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;  // default if absent/int
  void SetString(std::string_view key, std::string_view value);               // pending until Save()
  // A value set because the key is missing (a first run's default): saved as SetInt saves it, but TryAgain()
  // never puts it over a row the file holds, since the key may only have been missing because nothing was read.
  void SetDefaultInt(std::string_view key, int value);
  void DeleteKey(std::string_view key);                                       // pending; also clears a skipped row
  bool Save();                     // writes the pending changes in one transaction; false (changes kept) on failure
                                   // or while the file is not Writable (then only TryAgain() writes)
  // Opens the file afresh and writes this run's changes in one transaction, each merged by its rule (Keep() for a
  // key without one) with the row it read and the file's row now; defaults only where the file has no row. True:
  // written, the file's rows are this store's values and it is Writable from now on. False: nothing changed.
  bool TryAgain(const MergeRules& rules);

  std::size_t PendingChangeCount() const { return _pending.size(); }  // keys changed since the last good Save()
  const std::filesystem::path& File() const { return _file; }         // empty for an in-memory store
  Access GetAccess() const { return _access; }                  // what the file allows this run, so far
  bool IsUnread() const { return _access == Access::Unread; }  // could not be opened: Save() writes nothing
  bool SaveFails() const;  // this run's changes are not reaching the file: not Writable, or the last Save() failed
  bool IsFromFile(std::string_view key) const;  // holds the file's row as read, not changed by this run since

 private:
  using Value = PrefValue;
  using Rows = std::map<std::string, Value, std::less<>>;
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  using Db = std::unique_ptr<sqlite3, DbCloser>;
  enum class OpenMode { ReadWrite, ReadOnly, Unchanging };  // how far a file that cannot be written is still read
  enum class OpenResult { Opened, Damaged, Unwritable, Unavailable };

  bool Open(std::string& problem);   // open, check, load; moves a damaged file aside and retries once; read-only next
  OpenResult TryOpen(OpenMode mode, Db& db, Rows& rows, std::string& problem);  // problem: why it was not opened
  bool MoveDamagedFileAside(std::string_view problem);
  bool SaveAnew(std::string_view problem);         // after a write found the file damaged: aside, then all rows anew
  bool Merge(sqlite3* db, const MergeRules& rules, Rows& merged, std::string& problem);  // in one transaction
  void SetValue(std::string_view key, Value value);
  MergeInput InputFor(std::string_view key, const std::optional<Value>& mine, const Rows& stored) const;

  std::filesystem::path _file;                    // empty: in memory only
  Db _db;                                         // the one handle; null when in memory or not Writable
  Access _access = Access::Writable;
  bool _lastSaveFailed = false;
  bool _rewriting = false;                        // SaveAnew's own save: a second damage is not retried
  Rows _values;
  std::map<std::string, std::optional<Value>, std::less<>> _pending;  // nullopt: delete
  std::optional<Rows> _known;                     // the file's rows as last read or written; none: never read
  std::set<std::string, std::less<>> _defaults;   // pending keys whose value is a default (SetDefaultInt)
};

PreferenceStore& Prefs();                    // the app's current store; asserts if none was set
void SetCurrentPrefs(PreferenceStore* store);  // the store Prefs() returns (nullptr: none); not owned
bool HasCurrentPrefs();                      // whether Prefs() may be called

}  // namespace engine
