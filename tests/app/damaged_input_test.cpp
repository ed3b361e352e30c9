// The game on a real data folder where one thing is damaged (a file cut short or random, a saved game too deep or
// of the wrong types, a setting out of range, a database damaged, locked or read-only, a folder that cannot be
// written, a language file missing): it starts, runs its menu and quits as the app does, and afterwards every item
// that was not damaged (each preference row, each file) is exactly as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "achievements/achievement_manager.h"
#include "engine/core/runtime.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/resources.h"
#include "localization/text_manager.h"
#include "rules/save_game.h"
#include "scenes/board_scene.h"
#include "scenes/menu_scene.h"
#include "tests/engine/services_sdk/sdk_test_support.h"
#include "tests/support/file_faults.h"

namespace {

namespace fs = std::filesystem;
using Items = std::map<std::string, std::string>;  // "pref:<key>" or "file:<name>" to its content

constexpr const char* kAchievements = "Achievements.prg";
constexpr const char* kConsent = "ads_consent.json";
constexpr const char* kPrefs = "preferences.sqlite3";

void Exec(const fs::path& db, const std::string& sql) {
  sqlite3* handle = nullptr;
  sqlite3_open(db.c_str(), &handle);
  char* error = nullptr;
  if (sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) ADD_FAILURE() << sql << ": " << error;
  sqlite3_free(error);
  sqlite3_close(handle);
}

std::string Bytes(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), {}};
}

void Put(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Every row and file as stored, read around the game's own code (SQLite read-only, the files' bytes).
Items Snapshot(const fs::path& folder) {
  Items items;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((folder / kPrefs).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM prefs", -1, &rows, nullptr) == SQLITE_OK)
      while (sqlite3_step(rows) == SQLITE_ROW)
        items["pref:" + std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)))] =
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows, 1))) + " " +
            reinterpret_cast<const char*>(sqlite3_column_text(rows, 2));
    sqlite3_finalize(rows);
  }
  sqlite3_close(db);
  for (const char* name : {kAchievements, kConsent})
    if (fs::exists(folder / name)) items[std::string("file:") + name] = Bytes(folder / name);
  return items;
}

// Another process holding the database with an exclusive lock for the whole run.
class Lock {
 public:
  explicit Lock(const fs::path& db) {
    sqlite3_open(db.c_str(), &_db);
    if (sqlite3_exec(_db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; INSERT OR REPLACE INTO prefs VALUES('x','int',1)",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
      ADD_FAILURE() << "the lock was not taken: " << sqlite3_errmsg(_db);
  }
  ~Lock() { sqlite3_close(_db); }

 private:
  sqlite3* _db = nullptr;
};

struct Context {
  fs::path folder;     // the data folder
  fs::path resources;  // this run's copy of the resources
  std::unique_ptr<Lock> lock;
  fs::path dataFolder;  // what DataFolder() returns for the run (a damaged path for the folder cases)
};

struct DamageCase {
  const char* name;
  std::vector<std::string> damaged;  // items the damage touched ("pref:*": every row)
  std::function<void(Context&)> damage;
};

std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

void SetPref(Context& c, const std::string& key, const std::string& type, const std::string& value) {
  Exec(c.folder / kPrefs, "INSERT OR REPLACE INTO prefs VALUES('" + key + "','" + type + "'," + value + ")");
}

const std::vector<DamageCase>& Cases() {
  static const std::vector<DamageCase> cases = {
      {"AchievementsTruncated", {"file:Achievements.prg"},
       [](Context& c) { fs::resize_file(c.folder / kAchievements, 17); }},
      {"AchievementsEmpty", {"file:Achievements.prg"}, [](Context& c) { Put(c.folder / kAchievements, ""); }},
      {"AchievementsRandom", {"file:Achievements.prg"},
       [](Context& c) { Put(c.folder / kAchievements, RandomBytes(300, 1)); }},
      {"AchievementsHugeLength", {"file:Achievements.prg"},
       [](Context& c) { Put(c.folder / kAchievements, std::string("\xFF\xFF\xFF\xFF\x0Fwin1", 9)); }},
      {"AchievementsUnreadable", {}, [](Context&) { vaskor_faults_add("open", kAchievements, EACCES, -1); }},
      {"SavedGameNotJson", {"pref:LastGame"}, [](Context& c) { SetPref(c, "LastGame", "string", "'{{{'"); }},
      {"SavedGameDeep", {"pref:LastGame"},
       [](Context& c) {
         SetPref(c, "LastGame", "string", "'" + std::string(20000, '[') + std::string(20000, ']') + "'");
       }},
      {"SavedGameWrongTypes", {"pref:LastGame"},
       [](Context& c) { SetPref(c, "LastGame", "string", "'{\"saveCode\":\"x\",\"saveTurn\":[1]}'"); }},
      {"SavedGameOversized", {"pref:LastGame"},
       [](Context& c) { SetPref(c, "LastGame", "string", "'{\"saveCode\":[" + std::string(2000000, '1') + "]}'"); }},
      {"SettingOutOfRange", {"pref:CodeLength"}, [](Context& c) { SetPref(c, "CodeLength", "int", "42"); }},
      {"SettingAsText", {"pref:NumTrials"}, [](Context& c) { SetPref(c, "NumTrials", "string", "'lots'"); }},
      {"DatabaseDamaged", {"pref:*"},
       [](Context& c) {
         std::fstream file(c.folder / kPrefs, std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(0);
         file << RandomBytes(200, 2);
       }},
      {"DatabaseTruncated", {"pref:*"}, [](Context& c) { fs::resize_file(c.folder / kPrefs, 1000); }},
      {"DatabaseWrongSchema", {"pref:*"},
       [](Context& c) {
         fs::remove(c.folder / kPrefs);
         Exec(c.folder / kPrefs, "CREATE TABLE prefs(k, v); INSERT INTO prefs VALUES('CodeLength', 3)");
       }},
      {"DatabaseReadOnly", {},
       [](Context&) {
         vaskor_faults_add("write", kPrefs, EROFS, -1);
         vaskor_faults_add("open", "preferences.sqlite3-", EROFS, -1);  // no journal can be made
       }},
      {"DatabaseLocked", {}, [](Context& c) { c.lock = std::make_unique<Lock>(c.folder / kPrefs); }},
      {"DataFolderReadOnly", {},
       [](Context& c) {
         for (const char* call : {"write", "rename", "fsync"}) vaskor_faults_add(call, c.folder.c_str(), EROFS, -1);
         vaskor_faults_add("open", ".tmp-", EROFS, -1);
       }},
      {"DataFolderIsAFile", {},
       [](Context& c) {
         Put(c.folder / "elsewhere", "a file where the data folder should be");
         c.dataFolder = c.folder / "elsewhere";
       }},
      {"LanguageFileMissing", {}, [](Context& c) { fs::remove(c.resources / "localization" / "text_de.xml"); }},
      {"LanguageFileMalformed", {},
       [](Context& c) { Put(c.resources / "localization" / "text_de.xml", "<Language ID=\"1\"><text key="); }},
  };
  return cases;
}

class DamagedInputTest : public testing::TestWithParam<std::size_t> {
 protected:
  ~DamagedInputTest() override {
    vaskor_faults_clear();
    engine::Resources::SetRoot({});
    engine::PreferenceStore::SetOpenRetryTime(std::chrono::milliseconds(2000));
  }
  engine::test::DeviceSandbox _device;
};

TEST_P(DamagedInputTest, EveryUndamagedItemIsUnchanged) {
  const DamageCase& damage = Cases()[GetParam()];
  // A folder of its own: the sandbox's store keeps its connection to its own file, which would hold off the lock.
  Context c{_device.Folder() / "data", _device.Folder() / "resources", nullptr, _device.Folder() / "data"};
  fs::create_directories(c.folder);
  fs::copy(engine::Resources::Root(), c.resources, fs::copy_options::recursive);
  engine::Resources::SetRoot(c.resources);
  engine::PreferenceStore::SetOpenRetryTime(std::chrono::milliseconds(300));  // the locked case waits this long

  // The player's folder as a few weeks of play leave it.
  {
    engine::PreferenceStore prefs(c.folder / kPrefs);
    for (const auto& [key, value] : std::map<std::string, int>{{"CodeLength", 4}, {"NumTrials", 10}, {"NumColors", 6},
                                                                {"UseSound", 0}, {"UseMusic", 1}, {"SELECTED_LANGUAGE", 1},
                                                                {"TotalPlayed", 42}, {"TotalWins", 17}})
      prefs.SetInt(key, value);
    SaveGame game;
    game.saveCode = {1, 2, 3, 4};
    game.saveTrial.resize(10);
    game.saveTurn = 0;
    game.numColors = 6;
    prefs.SetString(SaveGame::kPreferenceKey, game.ToJson());
    ASSERT_TRUE(prefs.Save());
  }
  engine::SetCurrentPrefs(nullptr);
  // In the order the game writes them (by ID), so that a rewrite of the same records is byte-identical.
  Put(c.folder / kAchievements, std::string("\x08" "beginner\x01\0\0\0\x01\0\0\0\x04win1\x01\0\0\0\x01\0\0\0", 30));
  Put(c.folder / kConsent, "{\n  \"answeredAt\": \"2026-01-31T18:02:11Z\",\n  \"personalised\": true,\n  \"version\": 1\n}\n");
  const Items before = Snapshot(c.folder);  // undamaged items are compared with the folder before the damage
  damage.damage(c);
  const std::string folderFile = fs::is_regular_file(c.dataFolder) ? Bytes(c.dataFolder) : "";

  // One run of the app: its store, both scenes, the menu for a second, then the quit's save.
  engine::SetDataFolderOverride(c.dataFolder);
  {
    engine::PreferenceStore prefs(engine::PreferenceStore::DefaultFile());
    engine::SetCurrentPrefs(&prefs);
    {
      engine::Runtime runtime;
      RegisterMenuScene(runtime);
      RegisterBoardScene(runtime);
      runtime.LoadScene(kMenuSceneIndex);
      for (int frame = 0; frame < 60; ++frame) runtime.Step(engine::test::kStep);
      EXPECT_EQ(runtime.ActiveScene(), kMenuSceneIndex);
    }
    prefs.Save();
    engine::SetCurrentPrefs(nullptr);
  }
  engine::SetDataFolderOverride(c.folder);
  vaskor_faults_clear();
  c.lock.reset();
  Tarvo::Utility::AchievementManager::ResetForTesting();
  Tarvo::Localization::TextManager::ResetForTesting();
  Tarvo::Localization::TextManager::LanguageChange.Clear();

  const Items after = Snapshot(c.folder);
  const auto isDamaged = [&](const std::string& item) {
    for (const std::string& d : damage.damaged)
      if (d == item || (d == "pref:*" && item.starts_with("pref:"))) return true;
    return false;
  };
  for (const auto& [item, content] : before) {
    if (isDamaged(item)) continue;
    const auto found = after.find(item);
    ASSERT_NE(found, after.end()) << damage.name << ": " << item << " is gone";
    EXPECT_EQ(found->second.substr(0, 200), content.substr(0, 200)) << damage.name << ": " << item << " changed";
    EXPECT_EQ(found->second.size(), content.size()) << damage.name << ": " << item;
  }
  if (!folderFile.empty()) {
    EXPECT_EQ(Bytes(c.dataFolder), folderFile) << "the file in the data folder's place";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedInputTest, testing::Range<std::size_t>(0, Cases().size()),
                         [](const testing::TestParamInfo<std::size_t>& row) {
                           return std::string(Cases()[row.param].name);
                         });

}  // namespace
