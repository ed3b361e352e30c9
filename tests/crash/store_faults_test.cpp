// Every store of the data folder under a failing write, fsync or rename (a full disk, an I/O error): the content
// it had stays, the game goes on, one log line says what failed, and the next save writes what was kept.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "achievements/achievement_file.h"
#include "achievements/achievement_manager.h"
#include "engine/platform/ads/consent_record.h"
#include "engine/platform/analytics/analytics_service.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/resources.h"
#include "tests/support/file_faults.h"
#include "tests/utility/test_world.h"

namespace {

using Tarvo::Utility::AchievementFile;
using Tarvo::Utility::AchievementManager;

// One store as the game uses it: Seed() writes the old content, Change() a new one (failing under the fault),
// Retry() is the next save with nothing new, Read() what the game's reader finds now.
struct Store {
  // The callables hold paths by value and the fixture by pointer, so they may outlive Make() but
  // not the test object.
  std::function<void()> seed;
  // Gives the store's own answer where it reports the save, and a constant false where the call
  // says nothing about the file.
  std::function<bool()> change;
  std::function<bool()> retry;
  std::function<std::string()> read;
  std::string before;  // what Read() gives after Seed()
  std::string after;   // after the retry
};

struct FaultCase {
  const char* name;
  // Picks the branch in Make() and the file name in the test. A name that neither knows is treated
  // as the log.
  const char* store;  // preferences, achievements, consent, analytics, log
  const char* call;
  int error;
  // SQLite describes a failed call in its own words, so the preferences rows spell them out; the
  // other rows expect the system's text for the errno value.
  const char* says = nullptr;  // the words of the line for the failure; nullptr: strerror(error)
};

// Gives the whole file as one string; the analytics reader splits it, the log compares it as it
// is.
std::string Lines(const std::filesystem::path& file) { return game::test::ReadFile(file); }

class StoreFaultsTest : public testing::TestWithParam<FaultCase> {
 protected:
  // The members, the world included, are already built when this body runs. The achievement list
  // must be on disk before seed() adds the manager.
  StoreFaultsTest() {
    AchievementManager::ResetForTesting();
    engine::Resources::SetRoot(_resources.Path());
    // One id for each step: win1 is seeded, row2 is reached under the fault, prog comes with the
    // retry.
    game::test::WriteFile(_resources / "AchievementList.json",
                          R"({"achievements":[{"id":"win1","displayName":"a","count":1},)"
                          R"({"id":"row2","displayName":"b","count":1},{"id":"prog","displayName":"c","count":3}]})");
    engine::analytics::AnalyticsService::Instance().Flush();  // earlier tests' events go to their own folders
  }
  // The faults go first so that no cleanup below can run into one. The preference store closes
  // before the world whose data folder holds its file.
  ~StoreFaultsTest() override {
    vaskor_faults_clear();
    _prefs.reset();
    _world.reset();
    engine::log::CloseFile();
    engine::Resources::SetRoot({});
    AchievementManager::ResetForTesting();
  }

  std::filesystem::path Folder() const { return _world->DataFolder().Path(); }

  // Only builds the callables; nothing is written until seed() runs. Each branch fills Store in
  // its declared order: seed, change, retry, read, before, after.
  Store Make(const std::string& name) {
    const std::filesystem::path folder = Folder();
    if (name == "preferences") {
      const std::filesystem::path file = folder / engine::PreferenceStore::kFileName;
      // Opens a second store on the file, because _prefs already holds the new values in memory
      // after a failed save and would hide what is on disk.
      const auto read = [file] {
        const engine::PreferenceStore reader(file);
        // Both values go into one string, so a half-applied save such as "2/aaa..." matches
        // neither before nor after.
        return std::to_string(reader.GetInt("Gen")) + "/" + reader.GetString("LastGame");
      };
      return {[this, file] {
                // The same object must live through change() and retry(): the retry sets nothing
                // and relies on the values still held here.
                _prefs = std::make_unique<engine::PreferenceStore>(file);
                _prefs->SetInt("Gen", 1);
                _prefs->SetString("LastGame", std::string(5000, 'a'));
                // A failed ASSERT leaves only this lambda; the test's own check of read() after
                // seed() is what stops it there.
                ASSERT_TRUE(_prefs->Save());
              },
              [this] {
                _prefs->SetInt("Gen", 2);
                _prefs->SetString("LastGame", std::string(5000, 'b'));
                return _prefs->Save();
              },
              [this] { return _prefs->Save(); }, read, "1/" + std::string(5000, 'a'), "2/" + std::string(5000, 'b')};
    }
    if (name == "achievements") {
      // Ids are listed in the order of the decoded records, which is alphabetical in the expected
      // text and not the order they were reached.
      const auto read = [folder] {
        std::string ids;
        const std::string bytes = game::test::ReadFile(folder / AchievementFile::kFileName);
        for (const auto& [id, record] :
             AchievementFile::Decode(std::as_bytes(std::span<const char>(bytes.data(), bytes.size()))).records)
          ids += id + " ";
        return ids;
      };
      return {[this] {
                _manager = &_world->Runtime().CreateObject("Achievements").AddComponent<AchievementManager>();
                // The world runs one frame between adding the manager and its first use.
                _world->Step();
                ASSERT_EQ(_manager->SetAchievement("win1"), AchievementManager::ErrorCode::NONE);
              },
              [this] {
                // It answers NONE (the record is reached); the save behind it is what fails, and says so.
                _manager->SetAchievement("row2");
                // With a constant answer the test's check of change() proves nothing here; the
                // fault's hit count and the log line carry the proof.
                return false;
              },
              [this] { return _manager->SetAchievementProgress("prog", 1, 3) == AchievementManager::ErrorCode::NONE; },
              read, "win1 ", "prog row2 win1 "};
    }
    if (name == "consent") {
      const std::filesystem::path file = folder / engine::ads::ConsentRecord::kFileName;
      // The answeredAt text serves as a marker that tells which record is on disk.
      const auto record = [](const char* when) {
        engine::ads::ConsentRecord answer;
        answer.personalised = true;
        answer.answeredAt = when;
        return answer;
      };
      // No object keeps this answer between calls, so the retry builds the same record again and
      // saves it.
      return {[file, record] { ASSERT_TRUE(record("first").Save(file)); },
              [file, record] { return record("second").Save(file); },
              [file, record] { return record("second").Save(file); },
              [file] {
                const auto loaded = engine::ads::ConsentRecord::Load(file);
                // A lost or unreadable record reads as "none", which equals neither marker and
                // fails the comparison.
                return loaded ? loaded->answeredAt : std::string("none");
              },
              "first", "second"};
    }
    if (name == "analytics") {
      const std::filesystem::path file = folder / engine::analytics::AnalyticsService::kFileName;
      // The file holds one JSON object per line. A torn line makes parse() throw, which fails the
      // test.
      const auto read = [file] {
        std::string names;
        std::istringstream lines(Lines(file));
        for (std::string line; std::getline(lines, line);)
          names += nlohmann::json::parse(line)["name"].get<std::string>() + " ";
        return names;
      };
      // "second" is logged once, before the failing flush. The retry only flushes, so finding it
      // exactly once afterwards shows it was neither lost nor doubled.
      return {[] {
                engine::analytics::LogEvent("first", {});
                ASSERT_TRUE(engine::analytics::Flush());
              },
              [] {
                engine::analytics::LogEvent("second", {});
                return engine::analytics::Flush();
              },
              [] { return engine::analytics::Flush(); }, read, "first ", "first second "};
    }
    // The log: every line is its own save; a failed one is said once on stderr and the next line is tried.
    const std::filesystem::path file = folder / "player.log";
    return {[file] {
              ASSERT_TRUE(engine::log::OpenFile(file.string()));
              engine::log::Info("first");
            },
            [] {
              // This line is not kept: the expected text after the retry goes from first straight
              // to third.
              engine::log::Info("second");
              return false;
            },
            [] {
              engine::log::Info("third");
              return true;
            },
            [file] { return Lines(file); }, "[info] first\n", "[info] first\n[info] third\n"};
  }

  game::test::TempFolder _resources;
  // Built before the constructor body and released by hand in the destructor, ahead of closing the
  // log and clearing the resource root.
  std::unique_ptr<game::test::TestWorld> _world = std::make_unique<game::test::TestWorld>();
  std::unique_ptr<engine::PreferenceStore> _prefs;
  // Not owned: the component belongs to the world's runtime. It is null until the achievements
  // seed() runs and dangles once the world is gone.
  AchievementManager* _manager = nullptr;
};

// Seeds without a fault, changes under it, then lifts it before reading and retrying, so those two
// work on the real file.
TEST_P(StoreFaultsTest, OldContentStaysOneLineSaysWhatFailedAndTheNextSaveRetries) {
  const FaultCase& c = GetParam();
  Store store = Make(c.store);
  store.seed();
  ASSERT_EQ(store.read(), store.before);

  // Must fit the file name that Make() uses; a name that matches nothing shows up as zero hits
  // below.
  const std::string part = std::string(c.store) == "preferences"    ? "preferences.sqlite3"
                           : std::string(c.store) == "achievements" ? "Achievements.prg"
                           : std::string(c.store) == "consent"      ? "ads_consent.json"
                           : std::string(c.store) == "analytics"    ? "analytics.jsonl"
                                                                    : "player.log";
  // Drops the lines logged while seeding, so only those of the failing change are counted.
  _world->TakeLog();
  // The capture has to end before the next ASSERT: googletest allows one stderr capture at a time,
  // and an early return would leave it open for the next test.
  testing::internal::CaptureStderr();
  vaskor_faults_add(c.call, part.c_str(), c.error, -1);
  EXPECT_FALSE(store.change());
  const int hits = vaskor_faults_hits();
  vaskor_faults_clear();
  const std::string errors = testing::internal::GetCapturedStderr();
  // Without this check, a store whose change() always answers false could get this far with no
  // fault at all.
  ASSERT_GT(hits, 0) << "the fault never struck: " << c.call << " on " << part;

  std::vector<std::string> problems;
  // Every line above Info counts, so an unrelated warning fails the test as well.
  for (const game::test::LogRow& row : _world->TakeLog())
    if (row.level != engine::log::Level::Info) problems.push_back(row.text);
  if (std::string(c.store) == "log") {
    problems.clear();  // the log cannot log its own failure: it goes to stderr
    std::istringstream lines(errors);
    for (std::string line; std::getline(lines, line);)
      if (line.find("Log: could not write") != std::string::npos) problems.push_back(line);
  }
  // The fault may strike several times within one save, yet the player's log gets a single line.
  ASSERT_EQ(problems.size(), 1u) << errors;
  // For example, a row with ENOSPC and no words of its own looks for "No space left on device" on
  // Linux.
  const std::string says = c.says ? c.says : std::strerror(c.error);
  EXPECT_NE(problems[0].find(says), std::string::npos) << "the line names the failure: " << problems[0];
  EXPECT_EQ(store.read(), store.before) << "the old content stays";

  EXPECT_TRUE(store.retry());
  EXPECT_EQ(store.read(), store.after) << "the next save writes what was kept";
}

// Rename is tried only on achievements and consent, and fsync on every store but the log. The row
// names become test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, StoreFaultsTest,
    testing::Values(FaultCase{"PreferencesWriteFull", "preferences", "write", ENOSPC, "database or disk is full"},
                    FaultCase{"PreferencesWriteIo", "preferences", "write", EIO, "disk I/O error"},
                    FaultCase{"PreferencesFsyncIo", "preferences", "fsync", EIO, "disk I/O error"},
                    FaultCase{"AchievementsWriteFull", "achievements", "write", ENOSPC},
                    FaultCase{"AchievementsFsyncIo", "achievements", "fsync", EIO},
                    FaultCase{"AchievementsRenameIo", "achievements", "rename", EIO},
                    FaultCase{"ConsentWriteFull", "consent", "write", ENOSPC},
                    FaultCase{"ConsentFsyncIo", "consent", "fsync", EIO},
                    FaultCase{"ConsentRenameFull", "consent", "rename", ENOSPC},
                    FaultCase{"AnalyticsWriteFull", "analytics", "write", ENOSPC},
                    FaultCase{"AnalyticsFsyncIo", "analytics", "fsync", EIO},
                    FaultCase{"LogWriteFull", "log", "write", ENOSPC},
                    FaultCase{"LogWriteIo", "log", "write", EIO}),
    [](const testing::TestParamInfo<FaultCase>& row) { return std::string(row.param.name); });

}  // namespace
