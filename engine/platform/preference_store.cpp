#include "engine/platform/preference_store.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <ctime>
#include <thread>
#include <system_error>
#include <utility>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"

namespace engine {
namespace {

// Only this process uses the file; a lock held longer than this means something is wrong, and the game must not
// stall on it: Save() fails, keeps its changes and the next Save() retries.
constexpr int kBusyTimeoutMs = 250;
// At start another process (a backup, a second copy of the game) may hold the file for a moment; opening is
// retried this long before the session gives up on it.
std::chrono::milliseconds gOpenRetryTime{2000};
constexpr auto kOpenRetryPause = std::chrono::milliseconds(50);

constexpr std::string_view kIntType = "int";
constexpr std::string_view kStringType = "string";

PreferenceStore* gCurrent = nullptr;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

Statement Prepare(sqlite3* db, std::string_view sql, int& rc) {
  sqlite3_stmt* statement = nullptr;
  rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
  return Statement(statement);
}

std::string Describe(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  const char* message = db ? sqlite3_errmsg(db) : nullptr;
  if (message && text != message) text += std::string(": ") + message;
  return text;
}

// What SQLite reports when the bytes of the file are not a usable database, as opposed to a file it cannot
// open or lock right now (permissions, a full disk, another process), which must never cost the player the file.
bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// What SQLite reports when the file, its folder or its journal may not be written: reading may still work.
bool IsUnwritable(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

// A path as the path of a "file:" URI: the characters a URI gives a meaning to are escaped.
std::string UriPath(const std::filesystem::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri;
  for (const char c : file.string()) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '%' || c == '?' || c == '#' || byte < 0x21 || byte >= 0x7f) {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0xf];
    } else {
      uri += c;
    }
  }
  return uri;
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  return text ? std::string_view(text, static_cast<std::size_t>(size)) : std::string_view();
}

std::string Lowered(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// The table this store writes; anything else under the name prefs is not ours to read or write.
struct ExpectedColumn {
  std::string_view name;
  std::string_view declaredType;
  bool notNull;
  bool primaryKey;
};
constexpr ExpectedColumn kColumns[] = {
    {"key", "text", true, true},
    {"type", "text", true, false},
    {"value", "", true, false},
};
constexpr std::string_view kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL)";

using Rows = std::map<std::string, PrefValue, std::less<>>;

// Every row the file holds into rows, or nothing: SQLITE_OK, or the code of the failure (problem says why).
int LoadRows(sqlite3* db, Rows& rows, std::string& problem) {
  int rc = SQLITE_OK;
  Statement statement = Prepare(db, "SELECT key, type, value FROM prefs", rc);
  if (rc != SQLITE_OK) {
    problem = Describe(db, rc);
    return rc;
  }
  // Loaded apart and kept only once every row was read: a file that turns out damaged half-way adds nothing.
  Rows loaded;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = statement.get();
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
      log::Warning("Preferences: skipped a row whose key is not text");
      continue;
    }
    std::string key(ColumnText(row, 0));
    const std::string type(ColumnText(row, 1));
    const int valueType = sqlite3_column_type(row, 2);
    std::optional<PrefValue> value;
    if (type == kIntType) {
      const sqlite3_int64 number = sqlite3_column_int64(row, 2);
      if (valueType != SQLITE_INTEGER)
        log::Warning("Preferences: skipped \"" + key + "\": its int value is not an integer");
      else if (number < INT_MIN || number > INT_MAX)
        log::Warning("Preferences: skipped \"" + key + "\": " + std::to_string(number) + " is out of range");
      else
        value = static_cast<int>(number);
    } else if (type == kStringType) {
      if (valueType != SQLITE_TEXT)
        log::Warning("Preferences: skipped \"" + key + "\": its string value is not text");
      else
        value = std::string(ColumnText(row, 2));
    } else {
      log::Warning("Preferences: skipped \"" + key + "\": unknown type \"" + type + "\"");
    }
    if (value) loaded.insert_or_assign(std::move(key), std::move(*value));
  }
  if (rc != SQLITE_DONE) {
    problem = Describe(db, rc);
    return rc;
  }
  rows = std::move(loaded);
  return SQLITE_OK;
}

// One row of a transaction: written (an upsert) when there is a value, else deleted. SQLITE_OK or the failure.
int PutRow(sqlite3_stmt* upsert, sqlite3_stmt* erase, std::string_view key, const std::optional<PrefValue>& value) {
  sqlite3_stmt* statement = value ? upsert : erase;
  sqlite3_reset(statement);
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (value) {
    if (const int* number = std::get_if<int>(&*value)) {
      sqlite3_bind_text(statement, 2, kIntType.data(), static_cast<int>(kIntType.size()), SQLITE_STATIC);
      sqlite3_bind_int(statement, 3, *number);
    } else {
      const std::string& text = std::get<std::string>(*value);
      sqlite3_bind_text(statement, 2, kStringType.data(), static_cast<int>(kStringType.size()), SQLITE_STATIC);
      sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
  }
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

void PreferenceStore::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

PreferenceStore::PreferenceStore() = default;

PreferenceStore::PreferenceStore(std::filesystem::path file) : _file(std::move(file)) {
  std::string problem;
  const auto deadline = std::chrono::steady_clock::now() + gOpenRetryTime;
  while (!Open(problem) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(kOpenRetryPause);
  if (!_known) {
    // Rows it could not read would be overwritten by this session's defaults and counters: it writes nothing.
    _access = Access::Unread;
    log::Error("Preferences: could not open " + _file.string() + " (" + problem +
               "); running on defaults and saving nothing to it this session");
  } else if (_access == Access::ReadOnly) {
    log::Error("Preferences: " + _file.string() + " can be read but not written (" + problem +
               "); running on its values and saving nothing to it until it can be written");
  }
}

PreferenceStore::~PreferenceStore() {
  if (gCurrent == this) gCurrent = nullptr;
}

void PreferenceStore::SetOpenRetryTime(std::chrono::milliseconds time) { gOpenRetryTime = time; }

std::filesystem::path PreferenceStore::DefaultFile() { return DataFolder() / kFileName; }

bool PreferenceStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

std::optional<int> PreferenceStore::TryGetInt(std::string_view key) const {
  const auto it = _values.find(key);
  if (it == _values.end()) return std::nullopt;
  const int* value = std::get_if<int>(&it->second);
  return value ? std::optional<int>(*value) : std::nullopt;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  return TryGetInt(key).value_or(defaultValue);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = _values.find(key);
  if (it == _values.end()) return std::string(defaultValue);
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value) { SetValue(key, value); }

void PreferenceStore::SetString(std::string_view key, std::string_view value) { SetValue(key, std::string(value)); }

void PreferenceStore::SetDefaultInt(std::string_view key, int value) {
  SetValue(key, value);
  _defaults.emplace(key);
}

void PreferenceStore::SetValue(std::string_view key, Value value) {
  _values.insert_or_assign(std::string(key), value);
  _pending.insert_or_assign(std::string(key), std::move(value));
  if (const auto it = _defaults.find(key); it != _defaults.end()) _defaults.erase(it);
}

bool PreferenceStore::SaveFails() const {
  return _access != Access::Writable || _lastSaveFailed;
}

bool PreferenceStore::IsFromFile(std::string_view key) const {
  if (!_known || _pending.find(key) != _pending.end()) return false;
  return _known->find(key) != _known->end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
  if (const auto it = _values.find(key); it != _values.end()) _values.erase(it);
  if (const auto it = _defaults.find(key); it != _defaults.end()) _defaults.erase(it);
  // Recorded even for a key this store does not hold: the file may still have it as a row that was skipped.
  _pending.insert_or_assign(std::string(key), std::nullopt);
}

bool PreferenceStore::Save() {
  if (_pending.empty()) return true;
  if (_file.empty()) {
    _pending.clear();
    return true;
  }
  if (_access != Access::Writable) return false;  // said once, when it was found; TryAgain() writes
  const std::string count = std::to_string(_pending.size());
  std::string problem;

  sqlite3* db = _db.get();
  int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    int upsertRc = SQLITE_OK;
    int deleteRc = SQLITE_OK;
    const Statement upsert = Prepare(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", upsertRc);
    const Statement erase = Prepare(db, "DELETE FROM prefs WHERE key = ?1", deleteRc);
    rc = upsertRc != SQLITE_OK ? upsertRc : deleteRc;
    for (auto it = _pending.begin(); rc == SQLITE_OK && it != _pending.end(); ++it)
      rc = PutRow(upsert.get(), erase.get(), it->first, it->second);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) {
    problem = Describe(db, rc);
    // A failed COMMIT (busy, full disk) can leave the transaction open; it must not swallow the next Save().
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (IsDamage(rc) && !_rewriting) return SaveAnew(problem);
    if (IsUnwritable(rc)) {
      // It will refuse every later save alike: the run goes on with what it holds until TryAgain() gets through.
      _access = Access::ReadOnly;
      _db.reset();  // TryAgain() opens the file afresh
      log::Error("Preferences: " + _file.string() + " cannot be written (" + problem + "); " + count +
                 " changes and every later one are kept until it can be");
      return false;
    }
    _lastSaveFailed = true;
    log::Error("Preferences: could not save " + count + " changes to " + _file.string() + " (" + problem +
               "); they are kept for the next save");
    return false;
  }
  if (_known) {
    for (const auto& [key, value] : _pending) {
      if (value)
        _known->insert_or_assign(key, *value);
      else if (const auto it = _known->find(key); it != _known->end())
        _known->erase(it);
    }
  }
  _pending.clear();
  _defaults.clear();
  _lastSaveFailed = false;
  PersistDataFile(_file);
  return true;
}

// [SECTION] writing again what could not be written

bool PreferenceStore::TryAgain(const MergeRules& rules) {
  if (_file.empty()) {
    _pending.clear();
    _defaults.clear();
    return true;
  }
  std::string problem;
  // The handle held is kept until a new one has written: a refused try leaves the store as it was.
  Db fresh;
  sqlite3* db = _db.get();
  if (_access != Access::Writable || !db) {
    Rows ignored;  // read again inside the merge's transaction, under its lock
    OpenResult result = TryOpen(OpenMode::ReadWrite, fresh, ignored, problem);
    if (result == OpenResult::Damaged && MoveDamagedFileAside(problem))
      result = TryOpen(OpenMode::ReadWrite, fresh, ignored, problem);
    if (result != OpenResult::Opened) {
      log::Error("Preferences: " + _file.string() + " still cannot be written (" + problem + "); " +
                 std::to_string(_pending.size()) + " changes stay in memory");
      return false;
    }
    db = fresh.get();
  }
  const std::size_t count = _pending.size();
  Rows merged;
  if (!Merge(db, rules, merged, problem)) {
    log::Error("Preferences: could not write " + std::to_string(count) + " changes to " + _file.string() + " (" +
               problem + "); they stay in memory");
    if (!fresh) _lastSaveFailed = true;
    return false;
  }
  if (fresh) _db = std::move(fresh);
  _access = Access::Writable;
  _lastSaveFailed = false;
  _values = merged;
  _known = std::move(merged);
  _pending.clear();
  _defaults.clear();
  PersistDataFile(_file);
  log::Info("Preferences: " + _file.string() + " written again; " + std::to_string(count) +
            " changes of this run merged with its rows");
  return true;
}

MergeInput PreferenceStore::InputFor(std::string_view key, const std::optional<Value>& mine, const Rows& stored) const {
  MergeInput input;
  input.mine = mine;
  if (const auto row = stored.find(key); row != stored.end()) input.stored = row->second;
  if (_known) {
    input.baseRead = true;
    if (const auto row = _known->find(key); row != _known->end()) input.base = row->second;
  }
  return input;
}

bool PreferenceStore::Merge(sqlite3* db, const MergeRules& rules, Rows& merged, std::string& problem) {
  problem.clear();
  // IMMEDIATE: the write lock first, so that no other writer comes between the rows read and those written.
  int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  Rows stored;
  if (rc == SQLITE_OK) rc = LoadRows(db, stored, problem);
  int upsertRc = SQLITE_OK;
  int deleteRc = SQLITE_OK;
  const Statement upsert = Prepare(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", upsertRc);
  const Statement erase = Prepare(db, "DELETE FROM prefs WHERE key = ?1", deleteRc);
  if (rc == SQLITE_OK) rc = upsertRc != SQLITE_OK ? upsertRc : deleteRc;
  merged = stored;
  for (auto it = _pending.begin(); rc == SQLITE_OK && it != _pending.end(); ++it) {
    const auto& [key, mine] = *it;
    const MergeInput input = InputFor(key, mine, stored);
    std::optional<Value> result;
    if (_defaults.contains(key))
      result = input.stored ? input.stored : mine;  // a default yields to any row
    else if (const MergeRule* rule = rules.Find(key))
      result = (*rule)(input);
    else
      result = MergeRules::Keep(input);
    if (result == input.stored) continue;
    rc = PutRow(upsert.get(), erase.get(), key, result);
    if (result)
      merged.insert_or_assign(key, *result);
    else
      merged.erase(key);
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  if (problem.empty()) problem = Describe(db, rc);
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

// A file that read well may still show damage only when written (a page the open's check does not reach): it is
// kept aside like a file found damaged at start, and every value this store holds goes into a fresh one.
bool PreferenceStore::SaveAnew(std::string_view problem) {
  sqlite3_db_config(_db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);  // the damaged bytes stay as found
  _db.reset();
  Rows held = _values;
  Rows fresh;
  std::string why;
  if (!MoveDamagedFileAside(problem) || TryOpen(OpenMode::ReadWrite, _db, fresh, why) != OpenResult::Opened) {
    _db.reset();
    _values = std::move(held);
    _access = Access::Unread;  // as a store that could not be opened: the run goes on with what it holds
    _known.reset();
    log::Error("Preferences: " + _file.string() + " could not be made anew (" + why +
               "); this session's changes will not be saved");
    return false;
  }
  for (const auto& [key, value] : held) _pending.insert_or_assign(key, value);
  _values = std::move(held);
  _known = std::move(fresh);
  _rewriting = true;
  const bool saved = Save();
  _rewriting = false;
  return saved;
}

bool PreferenceStore::Open(std::string& problem) {
  Db db;
  Rows rows;
  OpenResult result = TryOpen(OpenMode::ReadWrite, db, rows, problem);
  if (result == OpenResult::Damaged) {
    if (!MoveDamagedFileAside(problem)) return false;
    result = TryOpen(OpenMode::ReadWrite, db, rows, problem);
  }
  bool writable = result == OpenResult::Opened;
  if (result == OpenResult::Unwritable) {
    // Read what can be read, so that the player sees their own settings and progress; only writing is refused.
    // A WAL file whose shared-memory file cannot be made read-only is read without its journal, as unchanging.
    const std::string why = problem;
    result = TryOpen(OpenMode::ReadOnly, db, rows, problem);
    if (result != OpenResult::Opened) result = TryOpen(OpenMode::Unchanging, db, rows, problem);
    if (result == OpenResult::Opened) problem = why;
  }
  if (result != OpenResult::Opened) return false;
  // A read-only handle is not kept: SQLite shares one shared-memory mapping per file among a process's handles,
  // and while a read-only one holds it, the handle TryAgain() opens could not write either.
  if (writable) _db = std::move(db);
  _values = rows;
  _known = std::move(rows);
  _access = writable ? Access::Writable : Access::ReadOnly;
  return true;
}

PreferenceStore::OpenResult PreferenceStore::TryOpen(OpenMode mode, Db& out, Rows& rows, std::string& problem) {
  sqlite3* raw = nullptr;
  int rc = SQLITE_OK;
  if (mode == OpenMode::Unchanging) {
    const std::string uri = "file:" + UriPath(_file) + "?immutable=1";
    rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  } else {
    const int flags = mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    rc = sqlite3_open_v2(_file.c_str(), &raw, flags, nullptr);
  }
  Db db(raw);  // a failed open still returns a handle to close
  const bool readOnly = mode != OpenMode::ReadWrite;
  // Damage seen without the file's locks (unchanging) may be a write of another process half seen: never moved.
  const auto failed = [&](int code) {
    problem = Describe(db.get(), code);
    if (IsDamage(code)) return mode == OpenMode::Unchanging ? OpenResult::Unavailable : OpenResult::Damaged;
    return !readOnly && IsUnwritable(code) ? OpenResult::Unwritable : OpenResult::Unavailable;
  };
  if (rc != SQLITE_OK) return failed(rc);
  if (!readOnly && sqlite3_db_readonly(db.get(), "main") == 1) {
    // SQLite opens a file it may not write read-only without a word: writing would fail at the first save.
    problem = "the file is read-only";
    return OpenResult::Unwritable;
  }
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  // Closing the last connection checkpoints the journal into the file and deletes it. Until the file has proved
  // sound that would rewrite, or throw away, the very bytes a damaged file is kept for.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  {
    // Reading the header happens here, so this is also where a file of random bytes shows itself.
    Statement check = Prepare(db.get(), "PRAGMA quick_check(1)", rc);
    if (rc == SQLITE_OK) rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return failed(rc);
    const std::string_view verdict = ColumnText(check.get(), 0);
    if (verdict != "ok") {
      problem = "integrity check failed: " + std::string(verdict);
      return mode == OpenMode::Unchanging ? OpenResult::Unavailable : OpenResult::Damaged;
    }
  }

  bool fresh = false;
  {
    Statement count = Prepare(db.get(), "SELECT count(*) FROM sqlite_master", rc);
    if (rc == SQLITE_OK) rc = sqlite3_step(count.get());
    if (rc != SQLITE_ROW) return failed(rc);
    fresh = sqlite3_column_int(count.get(), 0) == 0;
  }
  if (!fresh) {
    Statement table = Prepare(db.get(), "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", rc);
    if (rc == SQLITE_OK) rc = sqlite3_step(table.get());
    if (rc != SQLITE_ROW) return failed(rc);
    if (sqlite3_column_int(table.get(), 0) != 1) {
      problem = "it holds no prefs table";
      return mode == OpenMode::Unchanging ? OpenResult::Unavailable : OpenResult::Damaged;
    }
    Statement columns = Prepare(db.get(), "PRAGMA table_info(prefs)", rc);
    if (rc != SQLITE_OK) return failed(rc);
    std::size_t index = 0;
    bool matches = true;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
      const bool same = index < std::size(kColumns) &&
                        Lowered(ColumnText(columns.get(), 1)) == kColumns[index].name &&
                        Lowered(ColumnText(columns.get(), 2)) == kColumns[index].declaredType &&
                        (sqlite3_column_int(columns.get(), 3) != 0) == kColumns[index].notNull &&
                        (sqlite3_column_int(columns.get(), 5) != 0) == kColumns[index].primaryKey;
      matches = matches && same;
      ++index;
    }
    if (rc != SQLITE_DONE) return failed(rc);
    if (!matches || index != std::size(kColumns)) {
      problem = "its prefs table has other columns";
      return mode == OpenMode::Unchanging ? OpenResult::Unavailable : OpenResult::Damaged;
    }
  }

  if (!readOnly) {
    Statement journal = Prepare(db.get(), "PRAGMA journal_mode=WAL", rc);
    if (rc == SQLITE_OK) rc = sqlite3_step(journal.get());
    if (rc != SQLITE_ROW) return failed(rc);
    const std::string journalMode = Lowered(ColumnText(journal.get(), 0));
    // Some file systems cannot map the shared-memory file WAL needs; the rollback journal is still crash-safe.
    // A library built without WAL (the browser's, whose files are stored whole after each save) always uses it.
    if (journalMode != "wal" && sqlite3_compileoption_used("OMIT_WAL") == 0)
      log::Warning("Preferences: " + _file.string() + " runs with journal mode " + journalMode + ", not WAL");
    rc = sqlite3_exec(db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    if (fresh) {
      rc = sqlite3_exec(db.get(), std::string(kCreateTable).c_str(), nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) return failed(rc);
    }
  }

  Rows loaded;
  if (!fresh) {
    std::string why;
    if (const int code = LoadRows(db.get(), loaded, why); code != SQLITE_OK) {
      const OpenResult result = failed(code);
      problem = why;
      return result;
    }
  }
  if (mode == OpenMode::Unchanging) {
    std::error_code error;
    if (std::filesystem::file_size(_file.string() + "-wal", error) > 0 && !error)
      log::Warning("Preferences: " + _file.string() + "-wal could not be read beside it; its rows are as of the "
                   "last checkpoint");
  }
  if (!readOnly) sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  out = std::move(db);
  rows = std::move(loaded);
  return OpenResult::Opened;
}

bool PreferenceStore::MoveDamagedFileAside(std::string_view problem) {
  const std::string original = _file.string();
  const std::string stamped = original + ".damaged-" + Timestamp();
  std::string aside = stamped;
  std::error_code error;
  for (int suffix = 2; std::filesystem::exists(aside, error) && suffix < 100; ++suffix)
    aside = stamped + "-" + std::to_string(suffix);

  std::filesystem::rename(_file, aside, error);
  if (error) {
    log::Error("Preferences: " + original + " is damaged (" + std::string(problem) + ") and could not be moved aside (" +
               error.message() + "); changes stay in memory");
    return false;
  }
  // A journal left beside a fresh file would be replayed into it, so the journal goes with the file it belongs to.
  for (const char* journal : {"-wal", "-shm"}) {
    const std::filesystem::path from = original + journal;
    if (!std::filesystem::exists(from, error)) continue;
    std::filesystem::rename(from, aside + journal, error);
    if (error) {
      log::Error("Preferences: could not move " + from.string() + " aside (" + error.message() +
                 "); changes stay in memory");
      return false;
    }
  }
  log::Warning("Preferences: " + original + " is damaged (" + std::string(problem) + "); kept it as " + aside +
               " and started a fresh store");
  return true;
}

PreferenceStore& Prefs() {
  ENGINE_ASSERT(gCurrent != nullptr,
                "Prefs() called with no current store: create a PreferenceStore at start-up and pass it to "
                "SetCurrentPrefs() (tests: an in-memory PreferenceStore)");
  return *gCurrent;
}

void SetCurrentPrefs(PreferenceStore* store) { gCurrent = store; }

bool HasCurrentPrefs() { return gCurrent != nullptr; }

}  // namespace engine
