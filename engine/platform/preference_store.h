// The player's preferences: typed key/value pairs kept in memory and written to SQLite on Save().
//
// Reads never touch the database: opening loads every row, and Set/Delete change the memory copy and remember
// the key as changed. Save() writes only the changed keys (upserts and deletes) in one transaction, so rows this
// store never touched — including rows it could not read — stay as they are. The journal is WAL with synchronous
// FULL: once Save() returns true the change survives a crash or power loss. Nothing is saved implicitly, not even
// by the destructor; the app saves on orderly quit and when it goes to the background.
//
// Bad data from outside never stops the game: a damaged file is kept under another name and a fresh store is
// started, unreadable rows are skipped, and a failed Save() keeps the changes for the next one. A file that cannot
// be opened at all (after retrying for up to 2 s) is never written in that session: its rows were not read, so
// nothing computed in their absence (a default, a counter started again, a new saved game) may replace them.
// Main thread only.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace engine {

class PreferenceStore {
 public:
  static constexpr std::string_view kFileName = "preferences.sqlite3";  // its name in the data folder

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
  void DeleteKey(std::string_view key);                                       // pending; also clears a skipped row
  bool Save();                     // writes the pending changes in one transaction; false (changes kept) on failure
                                   // or when the file could not be read at start (then it never writes)

  std::size_t PendingChangeCount() const { return _pending.size(); }  // keys changed since the last good Save()
  const std::filesystem::path& File() const { return _file; }         // empty for an in-memory store
  bool IsUnread() const { return _unread; }  // the file could not be opened at start: this session writes nothing

 private:
  using Value = std::variant<int, std::string>;
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  enum class OpenResult { Opened, Damaged, Unavailable };

  bool Open(std::string& problem);                // open, check, load; moves a damaged file aside and retries once
  OpenResult TryOpen(std::string& problem);       // problem: why it was not opened
  bool LoadRows(std::string& problem);            // every row the file holds, or nothing
  bool MoveDamagedFileAside(std::string_view problem);
  bool SaveAnew(std::string_view problem);         // after a write found the file damaged: aside, then all rows anew
  void SetValue(std::string_view key, Value value);

  std::filesystem::path _file;                    // empty: in memory only
  std::unique_ptr<sqlite3, DbCloser> _db;         // the one handle; null when in memory or unread
  bool _unread = false;                           // see IsUnread()
  bool _rewriting = false;                        // SaveAnew's own save: a second damage is not retried
  std::map<std::string, Value, std::less<>> _values;
  std::map<std::string, std::optional<Value>, std::less<>> _pending;  // nullopt: delete
};

PreferenceStore& Prefs();                    // the app's current store; asserts if none was set
void SetCurrentPrefs(PreferenceStore* store);  // the store Prefs() returns (nullptr: none); not owned
bool HasCurrentPrefs();                      // whether Prefs() may be called

}  // namespace engine
