#include "engine/platform/preference_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <functional>
#include <memory>
#include <random>
#include <thread>
#include <variant>

#include "engine/core/log.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/support/file_faults.h"
#include "tests/utility/desktop_only.h"

namespace engine {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// The value column has no declared type, so SQLite stores what it is given: the text '12' stays
// text even in a row marked 'int'.
constexpr const char* kCreatePrefs =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL)";

// A connection of the test's own, standing for another process or an older version of the file.
class Sql {
 public:
  explicit Sql(const std::filesystem::path& file) {
    if (sqlite3_open(file.c_str(), &_db) != SQLITE_OK) ADD_FAILURE() << "cannot open " << file;
  }
  // Also rolls back a transaction still open. Statements have to be finalized first, or
  // sqlite3_close refuses and the locks stay.
  ~Sql() { sqlite3_close(_db); }
  Sql(const Sql&) = delete;
  Sql& operator=(const Sql&) = delete;

  void Exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) ADD_FAILURE() << sql << ": " << error;
    sqlite3_free(error);
  }
  // Closing leaves the journal beside the file, unmerged, as a process killed mid-run does.
  void KeepJournalOnClose() { sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }
  std::string Text(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    else
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(_db);
    sqlite3_finalize(statement);
    return result;
  }

 private:
  sqlite3* _db = nullptr;
};

// What a key reads as: absent, an int or a string.
using Stored = std::variant<std::monostate, int, std::string>;

// A stored 5 answers 5 to both defaults and so is an int; a string answers 1 and then 2. HasKey
// has to be asked first, as an absent key would also answer 1 and 2 and pass for an empty string.
Stored Read(const PreferenceStore& store, const std::string& key) {
  if (!store.HasKey(key)) return {};
  // A key holds one type: the other getter answers with its default, so two different defaults tell which.
  if (store.GetInt(key, 1) == store.GetInt(key, 2)) return store.GetInt(key);
  return store.GetString(key);
}

// Leaves out the -wal and -shm companions, so one database set aside counts once.
std::vector<std::string> DamagedCopies(const TempFolder& folder) {
  std::vector<std::string> copies;
  for (const std::string& name : folder.Names())
    if (name.starts_with("preferences.sqlite3.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
      copies.push_back(name);
  return copies;
}

bool AnyLineContains(const log::Capture& capture, log::Level level, std::string_view part) {
  for (const std::string& text : capture.Texts(level))
    if (text.find(part) != std::string::npos) return true;
  return false;
}

class PreferenceStoreTest : public testing::Test {
 protected:
  std::filesystem::path File() const { return _folder / "preferences.sqlite3"; }

  TempFolder _folder;
};

TEST_F(PreferenceStoreTest, SavedValuesComeBackAfterReopening) {
  const std::string utf8 = "Zäöü — 日本語 🎲";
  // Length given, or the text would end at the NUL as "a".
  const std::string withNul("a\0b", 3);
  {
    PreferenceStore store(File());
    store.SetInt("zero", 0);
    store.SetInt("min", INT_MIN);
    store.SetInt("max", INT_MAX);
    store.SetString("utf8", utf8);
    store.SetString("empty", "");
    store.SetString("quotes", "it's \"quoted\"; DROP TABLE prefs;--");
    store.SetString("nul", withNul);
    store.SetInt("overwritten", 1);
    store.SetInt("retyped", 7);
    store.SetString("deleted", "soon gone");
    ASSERT_TRUE(store.Save());
  }
  {
    // Works on rows that already exist: a new value, a new type under the same key, and deletions,
    // two of them for keys the file never held.
    PreferenceStore store(File());
    store.SetInt("overwritten", 2);
    store.SetString("retyped", "seven");
    store.DeleteKey("deleted");
    store.SetInt("set then deleted", 5);
    store.DeleteKey("set then deleted");
    store.DeleteKey("never there");
    ASSERT_TRUE(store.Save());
  }

  const PreferenceStore store(File());
  const std::pair<std::string, Stored> expected[] = {
      {"zero", 0},
      {"min", INT_MIN},
      {"max", INT_MAX},
      {"utf8", utf8},
      {"empty", std::string()},
      {"quotes", std::string("it's \"quoted\"; DROP TABLE prefs;--")},
      {"nul", withNul},
      {"overwritten", 2},
      {"retyped", std::string("seven")},
      {"deleted", std::monostate()},
      {"set then deleted", std::monostate()},
      {"never there", std::monostate()},
  };
  for (const auto& [key, value] : expected) EXPECT_EQ(Read(store, key), value) << key;
}

TEST_F(PreferenceStoreTest, ChangesWithoutSaveAreLostOnReopening) {
  {
    // Destroyed with three changes pending; the checks after reopening show that the destructor
    // does not save.
    PreferenceStore store(File());
    store.SetInt("kept", 1);
    store.SetString("name", "Ada");
    ASSERT_TRUE(store.Save());
    store.SetInt("kept", 2);
    store.DeleteKey("name");
    store.SetInt("new", 3);
    EXPECT_EQ(store.GetInt("kept"), 2);  // reads see the change at once
    EXPECT_FALSE(store.HasKey("name"));
  }
  const PreferenceStore store(File());
  EXPECT_EQ(Read(store, "kept"), Stored(1));
  EXPECT_EQ(Read(store, "name"), Stored(std::string("Ada")));
  EXPECT_EQ(Read(store, "new"), Stored());
}

// Rows the store did not change must survive its Save() as the file holds them, not as the store last read them.
TEST_F(PreferenceStoreTest, SaveWritesOnlyTheChangedKeys) {
  {
    PreferenceStore seed(File());
    seed.SetInt("untouched", 1);
    ASSERT_TRUE(seed.Save());
  }
  // Opened before the other connection writes, so it knows 1 while the file goes on to 9. A Save()
  // of all keys would put the 1 back.
  PreferenceStore store(File());
  {
    Sql other(File());
    other.Exec("UPDATE prefs SET value = 9 WHERE key = 'untouched'");
    other.Exec("INSERT INTO prefs VALUES('added elsewhere', 'string', 'hello')");
  }
  store.SetInt("changed", 3);
  ASSERT_TRUE(store.Save());

  const PreferenceStore reopened(File());
  EXPECT_EQ(Read(reopened, "untouched"), Stored(9));
  EXPECT_EQ(Read(reopened, "added elsewhere"), Stored(std::string("hello")));
  // WAL mode is recorded in the database file, so this new connection reports it without having
  // set it.
  EXPECT_EQ(Read(reopened, "changed"), Stored(3));
  // A library built without WAL (the browser's) keeps the rollback journal.
  EXPECT_EQ(Sql(File()).Text("PRAGMA journal_mode"), sqlite3_compileoption_used("OMIT_WAL") ? "delete" : "wal");
}

struct DamageCase {
  // Also the end of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  std::function<void(const std::filesystem::path&)> make;  // writes the damaged file (and maybe its journal)
};

void PrintTo(const DamageCase& damage, std::ostream* out) { *out << damage.name; }

std::string RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
  return bytes;
}

const DamageCase kDamages[] = {
    {"RandomBytes",
     [](const std::filesystem::path& file) {
       WriteFile(file, RandomBytes(4096, 1));
       WriteFile(file.string() + "-wal", RandomBytes(512, 2));
     }},
    {"SqliteMagicThenGarbage",
     [](const std::filesystem::path& file) {
       // 15 characters and a NUL make the 16 byte magic; 4080 more bytes bring the file to 4096.
       WriteFile(file, std::string("SQLite format 3\0", 16) + RandomBytes(4080, 3));
     }},
    {"OtherSchema",
     [](const std::filesystem::path& file) {
       // Nothing is corrupt here: SQLite can open and read it, so only a look at the schema can
       // refuse it.
       Sql sql(file);
       sql.Exec("CREATE TABLE settings(name TEXT, level INTEGER); INSERT INTO settings VALUES('volume', 3)");
     }},
    {"PrefsWithOtherColumns",
     [](const std::filesystem::path& file) {
       Sql sql(file);
       sql.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT); INSERT INTO prefs VALUES('a', 'b')");
     }},
    {"MangledPages",
     [](const std::filesystem::path& file) {
       {
         // Closed before the bytes are read. 2000 rows of 100 letters make about 200 kB, far more
         // than the three pages the damage needs.
         Sql sql(file);
         sql.Exec(std::string(kCreatePrefs) +
                  "; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                  " INSERT INTO prefs SELECT 'key' || i, 'string', printf('%.100c', 'x') FROM n");
       }
       std::string bytes = ReadFile(file);
       ASSERT_GT(bytes.size(), 3u * 4096u);
       // With 4096 byte pages, page one with the header and the schema stays whole, so the file
       // opens and the table is found. Bytes 4196 to 12287 are overwritten, which shows only once
       // rows are read.
       std::fill(bytes.begin() + 4096 + 100, bytes.begin() + 3 * 4096, '\x5a');
       WriteFile(file, bytes);
     }},
};

class DamagedPreferenceFileTest : public PreferenceStoreTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedPreferenceFileTest, IsKeptAsideAndAFreshStoreStarts) {
  GetParam().make(File());
  // Read before the store opens, since opening moves the file away.
  const std::string original = ReadFile(File());
  const bool hadJournal = std::filesystem::exists(File().string() + "-wal");
  const std::string originalJournal = hadJournal ? ReadFile(File().string() + "-wal") : "";

  log::Capture capture;
  {
    PreferenceStore store(File());
    EXPECT_TRUE(AnyLineContains(capture, log::Level::Warning, "is damaged"));
    // "a" and "key1" are keys from two of the damaged files; nothing of them may leak into the
    // fresh store.
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("key1"));
    store.SetInt("after", 42);
    EXPECT_TRUE(store.Save());
  }

  const std::vector<std::string> copies = DamagedCopies(_folder);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(ReadFile(_folder / copies[0]), original);
  // Of these cases only RandomBytes leaves a journal. It has to go along under the copy's name,
  // where SQLite looks for it: the database's name plus "-wal".
  if (hadJournal) {
    ASSERT_TRUE(std::filesystem::exists(_folder / (copies[0] + "-wal")));
    EXPECT_EQ(ReadFile(_folder / (copies[0] + "-wal")), originalJournal);
  }

  capture.Clear();
  const PreferenceStore reopened(File());
  EXPECT_EQ(Read(reopened, "after"), Stored(42));
  EXPECT_TRUE(capture.Texts(log::Level::Warning).empty());
  EXPECT_EQ(DamagedCopies(_folder).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedPreferenceFileTest, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<DamageCase>& damage) { return damage.param.name; });

// A file whose damage shows only when it is written (its check and its rows read well; the first insert finds a
// page malformed): the save keeps the file aside and writes every value the store held into a fresh one.
TEST_F(PreferenceStoreTest, AFileFoundDamagedOnlyWhenWrittenIsKeptAsideAndWrittenAnew) {
  const std::filesystem::path fixture = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path()
                                            .parent_path() / "fuzz/corpus/preference_db_fuzz/damaged_on_write.sqlite3";
  if (!std::filesystem::exists(fixture)) GTEST_SKIP() << "the source tree is not readable here: " << fixture;
  std::filesystem::copy_file(fixture, File());
  log::Capture capture;
  const std::map<std::string, Stored> read = {
      {"CodeLength", 4}, {"TotalPlayed", 42}, {"LastGame", std::string(R"({"saveTurn":3})")}};
  {
    PreferenceStore store(File());
    ASSERT_FALSE(store.IsUnread());
    for (const auto& [key, value] : read) ASSERT_EQ(Read(store, key), value) << key << ": the fixture's rows read";
    store.SetInt("after", 42);
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(AnyLineContains(capture, log::Level::Warning, "is damaged"));
  }
  const std::vector<std::string> copies = DamagedCopies(_folder);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_GT(std::filesystem::file_size(_folder / copies[0]), 0u) << "the damaged file is kept for the player";
  const PreferenceStore reopened(File());
  EXPECT_EQ(Read(reopened, "after"), Stored(42));
  for (const auto& [key, value] : read) EXPECT_EQ(Read(reopened, key), value) << key;
}

TEST_F(PreferenceStoreTest, UnreadableRowsAreSkippedWithAWarningAndKept) {
  {
    Sql sql(File());
    sql.Exec(kCreatePrefs);
    // Two good rows and six bad ones: an unknown type, values that don't match their type, a
    // number past 32 bits (4294967296 would be cut to 0), and a blob as key.
    sql.Exec(
        "INSERT INTO prefs VALUES"
        " ('good int', 'int', 5), ('good string', 'string', 'fine'),"
        " ('float', 'float', 1.5), ('text as int', 'int', '12'), ('int as string', 'string', 42),"
        " ('too big', 'int', 4294967296), ('blob', 'string', x'00ff'), (x'6b6579', 'int', 1)");
  }
  log::Capture capture;
  PreferenceStore store(File());
  EXPECT_EQ(Read(store, "good int"), Stored(5));
  EXPECT_EQ(Read(store, "good string"), Stored(std::string("fine")));
  for (const char* key : {"float", "text as int", "int as string", "too big", "blob", "key"})
    EXPECT_FALSE(store.HasKey(key)) << key;
  EXPECT_EQ(capture.Texts(log::Level::Warning).size(), 6u);
  EXPECT_TRUE(AnyLineContains(capture, log::Level::Warning, "\"float\""));
  EXPECT_TRUE(DamagedCopies(_folder).empty());

  store.SetInt("other", 1);
  ASSERT_TRUE(store.Save());
  // 8 rows from the start and the new one: saving does not drop the six it could not read.
  EXPECT_EQ(Sql(File()).Text("SELECT count(*) FROM prefs"), "9");
  store.DeleteKey("float");  // the game can still clear a row it could not read
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(Sql(File()).Text("SELECT count(*) FROM prefs WHERE key = 'float'"), "0");
}

TEST(PreferenceStoreReads, TypeMismatchReturnsTheDefault) {
  PreferenceStore store;
  store.SetInt("number", 4);
  store.SetString("text", "four");
  EXPECT_EQ(store.GetInt("number", -1), 4);
  EXPECT_EQ(store.GetInt("text", -1), -1);
  EXPECT_EQ(store.GetInt("text"), 0);
  EXPECT_EQ(store.GetInt("missing", 7), 7);
  EXPECT_EQ(store.GetString("text", "none"), "four");
  EXPECT_EQ(store.GetString("number", "none"), "none");
  EXPECT_EQ(store.GetString("number"), "");
  EXPECT_TRUE(store.HasKey("number"));
  EXPECT_TRUE(store.HasKey("text"));
}

TEST_F(PreferenceStoreTest, InMemoryStoreSavesWithoutWriting) {
  PreferenceStore store;
  store.SetInt("a", 1);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(store.PendingChangeCount(), 0u);
  EXPECT_EQ(store.GetInt("a"), 1);
  EXPECT_TRUE(_folder.Names().empty());
}

// Another process holding the write lock stands for any failing write (full disk, read-only medium).
TEST_F(PreferenceStoreTest, FailedSaveKeepsTheChangesForTheNextSave) {
  PreferenceStore store(File());
  log::Capture capture;
  {
    Sql blocker(File());
    // IMMEDIATE takes the write lock now; a plain BEGIN would take it only at the first write.
    blocker.Exec("BEGIN IMMEDIATE");
    store.SetInt("a", 1);
    store.DeleteKey("a");
    store.SetString("b", "two");
    EXPECT_FALSE(store.Save());
    // Three calls but two keys: the deletion of "a" replaced its pending value, and "b" is the
    // other.
    EXPECT_EQ(store.PendingChangeCount(), 2u);
    EXPECT_EQ(capture.Texts(log::Level::Error).size(), 1u);
    // Joins the two kept changes, so the next Save() has three keys to write.
    store.SetInt("c", 3);
    blocker.Exec("ROLLBACK");
  }
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(store.PendingChangeCount(), 0u);

  const PreferenceStore reopened(File());
  EXPECT_EQ(Read(reopened, "a"), Stored());
  EXPECT_EQ(Read(reopened, "b"), Stored(std::string("two")));
  EXPECT_EQ(Read(reopened, "c"), Stored(3));
}

// Another process holding the file with an exclusive lock: no connection can read it until the lock goes.
class FileLock {
 public:
  // The file must already have its prefs table, as the insert below needs it.
  explicit FileLock(const std::filesystem::path& file) : _sql(std::make_unique<Sql>(file)) {
    // Set before the first access: in WAL mode BEGIN EXCLUSIVE alone still lets others read.
    _sql->Exec("PRAGMA locking_mode=EXCLUSIVE");
    _sql->Exec("BEGIN EXCLUSIVE");
    _sql->Exec("INSERT OR REPLACE INTO prefs VALUES('lock', 'int', 1)");
  }
  void Release() { _sql.reset(); }  // closing rolls the write back and lets the lock go

 private:
  std::unique_ptr<Sql> _sql;
};

class PlayerFileTest : public PreferenceStoreTest {
 protected:
  // Closes its store before the test body runs, so the locks taken there are the only ones.
  void SetUp() override {
    PreferenceStore store(File());
    store.SetInt("TotalPlayed", 42);
    store.SetInt("UseSound", 0);
    store.SetString("LastGame", "{\"saveTurn\":3}");
    ASSERT_TRUE(store.Save());
  }
  void ExpectPlayerRowsKept() {
    const PreferenceStore reopened(File());
    EXPECT_EQ(Read(reopened, "TotalPlayed"), Stored(42));
    EXPECT_EQ(Read(reopened, "UseSound"), Stored(0));
    EXPECT_EQ(Read(reopened, "LastGame"), Stored(std::string("{\"saveTurn\":3}")));
  }
};

TEST_F(PlayerFileTest, FileLockedForAMomentAtStartIsReadAfterRetrying) {
  VASKOR_DESKTOP_ONLY("the lock is released from another thread");
  FileLock lock(File());
  std::thread release([&lock] {
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    lock.Release();
  });
  log::Capture capture;
  // The constructor has to wait out the 600 ms for which the lock is held.
  PreferenceStore store(File());
  // Joined before lock goes out of scope, since the thread uses it by reference.
  release.join();
  EXPECT_FALSE(store.IsUnread());
  EXPECT_EQ(store.GetInt("TotalPlayed"), 42);
  EXPECT_TRUE(capture.Texts(log::Level::Error).empty());
}

// The session runs on defaults: what it computes from them (settings shown, a counter that starts again, a new
// saved game) must never reach the rows it could not read, not even once the file can be opened again.
TEST_F(PlayerFileTest, FileThatStaysLockedIsNeverWrittenThatSession) {
  FileLock lock(File());
  log::Capture capture;
  PreferenceStore store(File());
  // Only after the constructor gave up. From here the file could be opened, so it is the store's
  // own decision that keeps it unwritten.
  lock.Release();
  ASSERT_TRUE(store.IsUnread());
  EXPECT_EQ(capture.Texts(log::Level::Error).size(), 1u);
  EXPECT_TRUE(AnyLineContains(capture, log::Level::Error, "saving nothing to it this session"));
  EXPECT_FALSE(store.HasKey("TotalPlayed"));

  // Reads the default 0 and stores 1; written out, it would replace the player's 42.
  store.SetInt("TotalPlayed", store.GetInt("TotalPlayed") + 1);
  store.SetInt("UseSound", 1);
  store.SetString("LastGame", "{\"saveTurn\":0}");
  store.DeleteKey("UseSound");
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(store.GetInt("TotalPlayed"), 1);  // the session itself goes on with its own values
  // Still the one error from opening: the two failed saves add none.
  EXPECT_EQ(capture.Texts(log::Level::Error).size(), 1u);
  ExpectPlayerRowsKept();
}

// Not read at start, tried again once the other process let go: what this run did goes in by the rules, and no row
// it never read is replaced by what it computed without it.
TEST_F(PlayerFileTest, FileThatStaysLockedIsMergedWhenTriedAgainOnceFree) {
  auto lock = std::make_unique<FileLock>(File());
  PreferenceStore store(File());
  ASSERT_EQ(store.GetAccess(), PreferenceStore::Access::Unread);
  EXPECT_FALSE(store.IsFromFile("TotalPlayed"));
  store.SetInt("TotalPlayed", store.GetInt("TotalPlayed") + 1);  // a game finished on defaults
  store.SetDefaultInt("UseSound", 1);                            // a first run's default, as it seemed
  store.SetString("LastGame", "{\"saveTurn\":1}");                // a new game saved on top of nothing
  store.SetInt("FirstSeen", 5);                                  // a key the file has no row of
  MergeRules rules;
  rules.Set("TotalPlayed", MergeRules::Add());

  log::Capture capture;
  EXPECT_FALSE(store.TryAgain(rules));  // still held
  EXPECT_TRUE(AnyLineContains(capture, log::Level::Error, "still cannot be written"));
  EXPECT_EQ(store.GetAccess(), PreferenceStore::Access::Unread);
  lock.reset();
  ASSERT_TRUE(store.TryAgain(rules));
  EXPECT_EQ(store.GetAccess(), PreferenceStore::Access::Writable);
  EXPECT_FALSE(store.SaveFails());

  const PreferenceStore reopened(File());
  EXPECT_EQ(Read(reopened, "TotalPlayed"), Stored(43));
  EXPECT_EQ(Read(reopened, "UseSound"), Stored(0));
  EXPECT_EQ(Read(reopened, "LastGame"), Stored(std::string("{\"saveTurn\":3}")));
  EXPECT_EQ(Read(reopened, "FirstSeen"), Stored(5));
  // The store goes on with the file's rows, and saves as usual again.
  EXPECT_EQ(store.GetInt("TotalPlayed"), 43);
  EXPECT_EQ(store.GetInt("UseSound"), 0);  // the file's row, not the default
  EXPECT_TRUE(store.IsFromFile("LastGame"));
  store.SetInt("TotalPlayed", 44);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(Read(PreferenceStore(File()), "TotalPlayed"), Stored(44));
}

// File faults on demand (tests/support/file_faults.h) for the life of the object.
class Faults {
 public:
  Faults() = default;
  ~Faults() { Clear(); }
  Faults(const Faults&) = delete;
  Faults& operator=(const Faults&) = delete;
  bool Add(const char* call, const std::string& part, int error) {
    return vaskor_faults_add(call, part.c_str(), error, -1) == 0;
  }
  void Clear() { vaskor_faults_clear(); }
};

// A file the player can read but not write. Tests may run as root, where a chmod stops nothing: the faults refuse
// what the permissions would.
struct ReadOnlyCase {
  const char* name;
  bool journalLeft;  // a killed run left its journal beside the file, with rows only it holds
  bool folder;       // the folder is read-only (nothing new can be made in it), not the file
};

void PrintTo(const ReadOnlyCase& c, std::ostream* out) { *out << c.name; }

class ReadOnlyFileTest : public PreferenceStoreTest, public testing::WithParamInterface<ReadOnlyCase> {
 protected:
  void SetUp() override {
    VASKOR_DESKTOP_ONLY("file faults stand in front of the C library");
    {
      PreferenceStore store(File());
      store.SetInt("TotalPlayed", 40);
      store.SetInt("StatsStreak", 3);
      store.SetInt("StatsBestStreak", 6);
      store.SetInt("UseSound", 0);
      store.SetString("LastGame", "{\"saveTurn\":3}");
      store.SetString("Untouched", "u");
      ASSERT_TRUE(store.Save());
    }
    if (GetParam().journalLeft) {
      Sql killed(File());
      killed.KeepJournalOnClose();
      killed.Exec("INSERT OR REPLACE INTO prefs VALUES('InTheJournal', 'int', 7)");
    }
    const bool added = GetParam().folder
                           ? _faults.Add("create", _folder.Path().string(), EACCES) &&
                                 _faults.Add("rename", _folder.Path().string(), EACCES)
                           : _faults.Add("openw", "preferences.sqlite3", EACCES);
    ASSERT_TRUE(added);
  }

  Faults _faults;
};

TEST_P(ReadOnlyFileTest, IsReadWholeSavesNothingAndTryAgainFailsUntilItCanWrite) {
  log::Capture capture;
  PreferenceStore store(File());
  ASSERT_EQ(store.GetAccess(), PreferenceStore::Access::ReadOnly);
  EXPECT_TRUE(store.SaveFails());
  EXPECT_EQ(store.GetInt("TotalPlayed"), 40);
  EXPECT_EQ(store.GetInt("UseSound"), 0);
  EXPECT_EQ(store.GetString("Untouched"), "u");
  if (GetParam().journalLeft) {
    EXPECT_EQ(store.GetInt("InTheJournal"), 7);
  }
  EXPECT_TRUE(store.IsFromFile("TotalPlayed"));
  ASSERT_EQ(capture.Texts(log::Level::Error).size(), 1u);
  EXPECT_TRUE(AnyLineContains(capture, log::Level::Error, "can be read but not written"));

  store.SetInt("TotalPlayed", 42);
  EXPECT_FALSE(store.IsFromFile("TotalPlayed"));
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(capture.Texts(log::Level::Error).size(), 1u) << "said once, at start";
  MergeRules rules;
  rules.Set("TotalPlayed", MergeRules::Add());
  EXPECT_FALSE(store.TryAgain(rules));
  EXPECT_EQ(capture.Texts(log::Level::Error).size(), 2u);
  EXPECT_EQ(store.PendingChangeCount(), 1u);
  EXPECT_EQ(store.GetAccess(), PreferenceStore::Access::ReadOnly);

  _faults.Clear();  // the player makes it writable again
  EXPECT_EQ(Read(PreferenceStore(File()), "TotalPlayed"), Stored(40)) << "nothing was written meanwhile";
  ASSERT_TRUE(store.TryAgain(rules));
  EXPECT_EQ(store.GetAccess(), PreferenceStore::Access::Writable);
  EXPECT_EQ(Read(PreferenceStore(File()), "TotalPlayed"), Stored(42));
}

// What this run did while the file refused it, and what another run wrote meanwhile, both kept by their rules.
TEST_P(ReadOnlyFileTest, TryAgainMergesEveryChangeByItsRule) {
  PreferenceStore store(File());
  ASSERT_EQ(store.GetAccess(), PreferenceStore::Access::ReadOnly);
  store.SetInt("TotalPlayed", 42);      // two games finished
  store.SetInt("StatsStreak", 0);       // the last one lost
  store.SetInt("StatsBestStreak", 6);   // no better run
  store.SetInt("UseSound", 1);          // the player switched the sound on
  store.DeleteKey("LastGame");          // the saved game finished
  store.SetDefaultInt("NumTrials", 12);  // missing when read: a default
  EXPECT_FALSE(store.Save());

  _faults.Clear();
  {
    Sql other(File());  // another run, meanwhile
    other.Exec("UPDATE prefs SET value = 41 WHERE key = 'TotalPlayed'");
    other.Exec("UPDATE prefs SET value = 4 WHERE key = 'StatsStreak'");
    other.Exec("UPDATE prefs SET value = 7 WHERE key = 'StatsBestStreak'");
    other.Exec("UPDATE prefs SET value = 'v' WHERE key = 'Untouched'");
    other.Exec("INSERT INTO prefs VALUES('NumTrials', 'int', 9)");
  }
  MergeRules rules;
  rules.Set("TotalPlayed", MergeRules::Add())
      .Set("StatsStreak", MergeRules::Later())
      .Set("StatsBestStreak", MergeRules::Max());
  ASSERT_TRUE(store.TryAgain(rules));

  const PreferenceStore reopened(File());
  const std::pair<std::string, Stored> expected[] = {
      {"TotalPlayed", 43},       {"StatsStreak", 0},      {"StatsBestStreak", 7},     {"UseSound", 1},
      {"LastGame", Stored()},    {"NumTrials", 9},        {"Untouched", std::string("v")},
  };
  for (const auto& [key, value] : expected) {
    EXPECT_EQ(Read(reopened, key), value) << key;
    EXPECT_EQ(Read(store, key), value) << key << " as the store holds it";
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReadOnlyFileTest,
                         testing::Values(ReadOnlyCase{"File", false, false},
                                         ReadOnlyCase{"FileWithAJournalLeftBeside", true, false},
                                         ReadOnlyCase{"Folder", false, true}),
                         [](const testing::TestParamInfo<ReadOnlyCase>& row) { return std::string(row.param.name); });

TEST_F(PreferenceStoreTest, FileInAFolderThatCannotBeMadeIsNeverWritten) {
  // A plain file in the folder's place stops its creation whatever the user's rights, unlike a
  // permission bit.
  WriteFile(_folder / "blocked", "a file where the folder should be");
  const std::filesystem::path file = _folder / "blocked" / "preferences.sqlite3";
  log::Capture capture;
  PreferenceStore store(file);
  EXPECT_TRUE(store.IsUnread());
  store.SetInt("mine", 1);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(store.GetInt("mine"), 1);
  EXPECT_EQ(capture.Texts(log::Level::Error).size(), 1u);
}

TEST(CurrentPrefs, FollowsTheStoreThatWasSetAndForgetsItWhenDestroyed) {
  ASSERT_FALSE(HasCurrentPrefs());
  {
    PreferenceStore store;
    SetCurrentPrefs(&store);
    ASSERT_TRUE(HasCurrentPrefs());
    Prefs().SetInt("through current", 5);
    EXPECT_EQ(store.GetInt("through current"), 5);
  }
  // The destructor has to clear the pointer, or Prefs() would use a dead object.
  EXPECT_FALSE(HasCurrentPrefs());
}

#if GTEST_HAS_DEATH_TEST  // death tests need a child process: desktop only
TEST(CurrentPrefsDeathTest, PrefsWithoutACurrentStoreSaysHowToFixIt) {
  SetCurrentPrefs(nullptr);
  // The second argument is matched against what the dying child process prints to stderr.
  EXPECT_DEATH(Prefs(), "SetCurrentPrefs");
}
#endif

}  // namespace
}  // namespace engine
