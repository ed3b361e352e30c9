// The achievement store: its operations and their file writes, the class-wide load once per run, the sync
// sequence, damaged and missing inputs.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "achievements/achievement_file.h"
#include "achievements/achievement_manager.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/resources.h"
#include "tests/support/file_faults.h"
#include "tests/utility/desktop_only.h"
#include "tests/utility/test_world.h"

namespace {

using engine::log::Level;
using game::test::LogRow;
using Tarvo::Utility::AchievementFile;
using Tarvo::Utility::AchievementManager;
using Tarvo::Utility::AchievementRecord;
using Error = AchievementManager::ErrorCode;

// The tests lean on these four IDs and on their exact spelling. "nope" and "WIN1" are absent, so
// operations on them must answer UNAVAILABLE, and the FirstRun test expects a list of size 4.
constexpr const char* kList = R"({"achievements":[
  {"id":"beginner","displayName":"txtAchBeginner","count":1},
  {"id":"win1","displayName":"txtAchWin1","count":1},
  {"id":"row2","displayName":"txtAchRow2","count":2},
  {"id":"prog","displayName":"txtAchRow5","count":3}]})";

// Logged after a write that succeeded. A save made before the records are in sync logs kNotInSync
// first and then still this line.
const std::string kSaved = "[AchievementManager] Achievements saved...";
const std::string kNotInSync = "[AchievementManager] Achievements are not in sync.";
const std::string kReading = "[AchievementManager] Reading achievement list from resources";
std::string Unknown(const std::string& id) {
  return "[AchievementManager] Achievement does not exist: " + id;
}

// The records and the list belong to the class, not to one manager, so they would leak from one
// test into the next. The fixture therefore resets them on both sides of each test and gives the
// test its own resource folder and world.
class AchievementManagerTest : public testing::Test {
 protected:
  // The list has to be on disk and the root set before the first Open(), because a manager reads
  // the list as soon as it is added. The world already exists here, as members are initialised
  // before this body runs, but it holds no manager yet.
  AchievementManagerTest() {
    AchievementManager::ResetForTesting();
    engine::Resources::SetRoot(_resources.Path());
    WriteList(kList);
  }
  // The order matters: the world goes first, while the class state and the resource root its
  // managers may use are still there, and the reset comes last so that it also clears whatever
  // those last saves touched.
  ~AchievementManagerTest() override {
    _world.reset();  // the managers' destruction steps still save
    engine::Resources::SetRoot({});
    AchievementManager::ResetForTesting();
  }
  void WriteList(const std::string& json) { game::test::WriteFile(_resources / "AchievementList.json", json); }
  std::filesystem::path File() const { return _world->DataFolder() / "Achievements.prg"; }
  std::string FileBytes() const { return game::test::ReadFile(File()); }
  // The bytes are held in a named local so that the span stays valid while Decode reads it. Just
  // the records are returned; a test that cares about leftover bytes compares FileBytes() instead.
  Tarvo::Utility::AchievementRecords FileRecords() const {
    const std::string bytes = FileBytes();
    return AchievementFile::Decode(std::as_bytes(std::span<const char>(bytes.data(), bytes.size()))).records;
  }

  // The list and the file are read during this call, so a test must put its own file in place
  // beforehand. The records count as in sync after a further Step().
  AchievementManager& Open(const std::string& name = "Achievements") {
    return _world->Runtime().CreateObject(name).AddComponent<AchievementManager>();
  }
  // A manager past its first frame, with the log of its start taken away.
  AchievementManager& OpenInSync() {
    AchievementManager& manager = Open();
    _world->Step();
    _world->TakeLog();
    return manager;
  }

  // Declared before _world so that the folder outlives it. The world sits behind a pointer so that
  // the destructor can end it ahead of the other clean-up.
  game::test::TempFolder _resources;
  std::unique_ptr<game::test::TestWorld> _world = std::make_unique<game::test::TestWorld>();
};

TEST_F(AchievementManagerTest, FirstRunHasNoRecordsAndWritesWin1AsThirteenBytes) {
  AchievementManager& manager = OpenInSync();
  for (const auto& info : AchievementManager::achievements) EXPECT_FALSE(manager.CheckAchievement(info.id));
  // Guards the loop above, which would pass without checking anything if the list had failed to
  // load.
  EXPECT_EQ(AchievementManager::achievements.size(), 4u);
  // Opening a manager and running a frame must not create the file; the first save does.
  EXPECT_FALSE(std::filesystem::exists(File()));

  EXPECT_EQ(manager.SetAchievement("win1"), Error::NONE);
  EXPECT_EQ(_world->TakeLog(), (std::vector<LogRow>{{Level::Info, "[AchievementManager] Achievement Reached: win1"},
                                                    {Level::Info, kSaved}}));
  // One length byte (4), the four letters, then two four-byte numbers, low byte first: 1 + 4 + 4 +
  // 4 = 13. The length is passed explicitly because a string built from the bare literal would end
  // at the first zero byte.
  EXPECT_EQ(FileBytes(), std::string("\x04win1\x01\0\0\0\x01\0\0\0", 13));
}

// The rows run in order on one manager, so each starts from the records the earlier ones left:
// win1 is set, refused as already set, then reset. Moving or inserting a row can change what later
// rows must expect.
TEST_F(AchievementManagerTest, OperationsAnswerAndSaveAsTheirTableSays) {
  AchievementManager& manager = OpenInSync();
  enum class Op { Set, Trigger, Reset, Progress, Increase };
  struct Row {
    Op op;
    const char* id;
    std::uint32_t a, b;                      // Progress: progress, total; Increase: total
    std::optional<Error> result;             // nullopt for the trigger, which returns nothing
    std::optional<AchievementRecord> after;  // the ID's record afterwards
    // Whether this one operation writes the file, which the loop sees from the file's existence
    // after deleting it beforehand.
    bool saves;
    std::vector<LogRow> log;
  };
  const std::vector<LogRow> saved{{Level::Info, kSaved}};
  // UNAVAILABLE is for an ID the list lacks, NOTSET for a listed one without a record, as with
  // beginner. The prog rows climb 1/3, 2/3, 3/3 and stay there at a total of 3. With 5 passed, the
  // progress may go on to 4, while the stored total remains 3 and a warning is logged. Increases
  // are not saved by themselves.
  const Row rows[] = {
      {Op::Set,
       "win1",
       0,
       0,
       Error::NONE,
       AchievementRecord{1, 1},
       true,
       {{Level::Info, "[AchievementManager] Achievement Reached: win1"}, {Level::Info, kSaved}}},
      {Op::Set, "win1", 0, 0, Error::ALREADYSET, AchievementRecord{1, 1}, false, {}},
      {Op::Set, "WIN1", 0, 0, Error::UNAVAILABLE, std::nullopt, false, {{Level::Warning, Unknown("WIN1")}}},
      {Op::Reset, "beginner", 0, 0, Error::NOTSET, std::nullopt, false, {}},
      {Op::Reset,
       "win1",
       0,
       0,
       Error::NONE,
       std::nullopt,
       true,
       {{Level::Info, "[AchievementManager] Achievement Deleted: win1"}, {Level::Info, kSaved}}},
      {Op::Reset, "nope", 0, 0, Error::UNAVAILABLE, std::nullopt, false, {{Level::Warning, Unknown("nope")}}},
      {Op::Progress, "row2", 2, 5, Error::NONE, AchievementRecord{2, 5}, true, saved},
      {Op::Progress, "row2", 9, 5, Error::NONE, AchievementRecord{9, 5}, true, saved},  // stored as given
      {Op::Progress, "nope", 1, 1, Error::UNAVAILABLE, std::nullopt, false, {{Level::Warning, Unknown("nope")}}},
      {Op::Increase, "prog", 3, 0, Error::NONE, AchievementRecord{1, 3}, false, {}},
      {Op::Increase, "prog", 3, 0, Error::NONE, AchievementRecord{2, 3}, false, {}},
      {Op::Increase, "prog", 3, 0, Error::NONE, AchievementRecord{3, 3}, false, {}},
      {Op::Increase, "prog", 3, 0, Error::NONE, AchievementRecord{3, 3}, false, {}},  // capped at the total
      {Op::Increase,
       "prog",
       5,
       0,
       Error::NONE,
       AchievementRecord{4, 3},
       false,
       {{Level::Warning, "[AchievementManager] Progress total is inconsistent!"}}},
      {Op::Increase, "nope", 3, 0, Error::UNAVAILABLE, std::nullopt, false, {{Level::Warning, Unknown("nope")}}},
      {Op::Trigger,
       "beginner",
       0,
       0,
       std::nullopt,
       AchievementRecord{1, 1},
       true,
       {{Level::Info, "[AchievementManager] Achievement Reached: beginner"}, {Level::Info, kSaved}}},
  };
  int index = 0;
  for (const Row& row : rows) {
    // Without this, a file from an earlier row would make a row that must not save look as if it
    // had. Removing a file that is not there is no error, which covers the first row.
    std::filesystem::remove(File());
    // Stays empty for the trigger, so it matches the nullopt in that row.
    std::optional<Error> result;
    switch (row.op) {
      case Op::Set:
        result = manager.SetAchievement(row.id);
        break;
      case Op::Trigger:
        manager.SetAchievementTrigger(row.id);
        break;
      case Op::Reset:
        result = manager.ResetAchievement(row.id);
        break;
      case Op::Progress:
        result = manager.SetAchievementProgress(row.id, row.a, row.b);
        break;
      case Op::Increase:
        result = manager.IncreaseAchievementProgress(row.id, row.a);
        break;
    }
    SCOPED_TRACE("row " + std::to_string(index++) + " " + row.id);
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(AchievementManager::GetRecord(row.id), row.after);
    EXPECT_EQ(manager.CheckAchievement(row.id), row.after.has_value());  // a record counts as reached
    EXPECT_EQ(std::filesystem::exists(File()), row.saves);
    EXPECT_EQ(_world->TakeLog(), row.log);
  }
  // The last save holds every record in memory, the unsaved progress included.
  const Tarvo::Utility::AchievementRecords records = FileRecords();
  EXPECT_EQ(records.at("prog"), (AchievementRecord{4, 3}));
  EXPECT_EQ(records.at("row2"), (AchievementRecord{9, 5}));
  // beginner, prog and row2; win1 was reset along the way and must not come back through the file.
  EXPECT_EQ(records.size(), 3u);
}

// Reading happens when the manager is added, but the in-sync flag turns true a frame later. A save
// in between is carried out all the same, with a warning placed between the "Reached" and "saved"
// lines.
TEST_F(AchievementManagerTest, RecordsAreInSyncOneFrameAfterTheFileWasRead) {
  AchievementManager& manager = Open();
  EXPECT_FALSE(AchievementManager::IsInSync());
  EXPECT_EQ(_world->TakeLog(), (std::vector<LogRow>{{Level::Info, kReading}}));
  manager.SetAchievement("win1");  // before the first frame: warned, saved anyway
  EXPECT_EQ(_world->TakeLog(), (std::vector<LogRow>{{Level::Info, "[AchievementManager] Achievement Reached: win1"},
                                                    {Level::Warning, kNotInSync},
                                                    {Level::Info, kSaved}}));
  EXPECT_TRUE(std::filesystem::exists(File()));
  _world->Step();
  EXPECT_TRUE(AchievementManager::IsInSync());
}

// The wait for sync belongs to the manager that read the file. When that one is gone too early,
// its successor does not take the wait over, so the flag stays false even after three more frames,
// and saves keep warning but still write.
TEST_F(AchievementManagerTest, ManagerGoneWithinItsFirstFrameLeavesTheRecordsOutOfSync) {
  // The menu is left in the frame after the one that opened it: its sequence ends with it, unresumed.
  engine::Runtime& runtime = _world->Runtime();
  runtime.RegisterScene(0, "menu",
                        [](engine::Runtime& r) { r.CreateObject("Menu").AddComponent<AchievementManager>(); });
  runtime.RegisterScene(1, "board",
                        [](engine::Runtime& r) { r.CreateObject("Board").AddComponent<AchievementManager>(); });
  runtime.LoadScene(0);
  _world->Step();
  runtime.LoadScene(1);
  _world->Step(3);
  // Drops the lines of both scene loads, so that the comparison below sees just what
  // SetAchievement logs.
  _world->TakeLog();
  EXPECT_FALSE(AchievementManager::IsInSync());
  // The shared instance must have moved on to the new scene's manager, which the owner's name
  // shows. The null check is an ASSERT because the next lines dereference the pointer.
  AchievementManager* board = AchievementManager::Instance();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->Owner().Name(), "Board");
  EXPECT_EQ(board->SetAchievement("row2"), Error::NONE);
  EXPECT_EQ(_world->TakeLog(), (std::vector<LogRow>{{Level::Info, "[AchievementManager] Achievement Reached: row2"},
                                                    {Level::Warning, kNotInSync},
                                                    {Level::Info, kSaved}}));
}

TEST_F(AchievementManagerTest, LoadedOncePerRunAndSavedByEveryDestruction) {
  // Written before the first manager exists, since the load happens once per run and a later file
  // would go unread.
  game::test::WriteFile(File(), std::string("\x04win1\x01\0\0\0\x01\0\0\0", 13));
  AchievementManager& menu = OpenInSync();
  EXPECT_TRUE(menu.CheckAchievement("win1"));
  menu.SetAchievementProgress("row2", 1, 2);

  // The scene changes: the menu's manager saves on its way out; the board's uses what is in memory.
  game::test::WriteFile(File(), "");
  _world->Runtime().Destroy(menu.Owner());
  _world->Step();
  // The file was emptied after the last explicit save, so win1 and row2 can be back in it just
  // through the save on destruction.
  EXPECT_EQ(FileRecords().size(), 2u);
  game::test::WriteFile(File(), "");  // a later manager must not read this
  AchievementManager& board = Open("Board");
  EXPECT_TRUE(board.CheckAchievement("win1"));
  EXPECT_EQ(AchievementManager::GetRecord("row2"), (AchievementRecord{1, 2}));
  EXPECT_EQ(AchievementManager::Instance(), &board);
  // The log was last taken in OpenInSync(), so this covers the scene change as well as the board's
  // start; a second reading line would mean a second load.
  const std::vector<LogRow> log = _world->TakeLog();
  for (const LogRow& row : log) EXPECT_NE(row.text, kReading);
}

// The file is 13 bytes of a whole win1 record plus 7 of row2: its length byte, its name and two
// bytes of the first number. That gives the 20/20 in the warning.
TEST_F(AchievementManagerTest, TruncatedFileKeepsCompleteRecordsAndTheNextSaveDropsTheRest) {
  const std::string win1("\x04win1\x01\0\0\0\x01\0\0\0", 13);
  game::test::WriteFile(File(), win1 + std::string("\x04row2\x01\0", 7));
  AchievementManager& manager = Open();
  EXPECT_TRUE(manager.CheckAchievement("win1"));
  EXPECT_FALSE(manager.CheckAchievement("row2"));
  EXPECT_EQ(_world->TakeLog(),
            (std::vector<LogRow>{
                {Level::Info, kReading},
                {Level::Warning, "[AchievementManager] Achievement file has unknown data at EOF! Bytes read: 20/20"}}));
  _world->Step();
  manager.SetAchievement("beginner");
  // The literal is split after \x08 because the b of "beginner" is a hex digit and would be taken
  // into the escape. The record is 1 + 8 + 4 + 4 = 17 bytes and stands before win1, in ID order;
  // nothing of row2 is left.
  EXPECT_EQ(FileBytes(), std::string("\x08"
                                     "beginner\x01\0\0\0\x01\0\0\0",
                                     17) +
                             win1);
}

TEST_F(AchievementManagerTest, MissingOrBadListLeavesNoAchievementsDefined) {
  struct Case {
    std::optional<std::string> list;  // nullopt: no asset at all
    std::vector<LogRow> log;          // after the "Reading" line
    std::size_t defined;
  };
  // The last case mixes two flaws: entry 0 has no ID and is left out, while win1 keeps its place
  // despite a count of -4, without a log line. So one achievement is defined.
  const Case cases[] = {
      {std::nullopt,
       {{Level::Error, "[AchievementList] The data asset AchievementList is missing; no achievements are defined"}},
       0},
      {"{\"achievements\": [",
       {{Level::Error,
         "[AchievementList] The data asset AchievementList is unreadable (not JSON); no achievements are defined"}},
       0},
      {"[1, 2]",
       {{Level::Error,
         "[AchievementList] The data asset AchievementList is unreadable (no \"achievements\" array); "
         "no achievements are defined"}},
       0},
      {R"({"achievements":[{"displayName":"txtAchWin1"},{"id":"win1","count":-4}]})",
       {{Level::Warning, "[AchievementList] Entry 0 has no text \"id\"; left out"}},
       1},
  };
  for (const Case& c : cases) {
    // The list is loaded once per run, so without a reset the later cases would go on with the
    // first one's result.
    AchievementManager::ResetForTesting();
    std::filesystem::remove(_resources / "AchievementList.json");
    if (c.list) WriteList(*c.list);
    AchievementManager& manager = Open();
    std::vector<LogRow> expected{{Level::Info, kReading}};
    expected.insert(expected.end(), c.log.begin(), c.log.end());
    EXPECT_EQ(_world->TakeLog(), expected);
    EXPECT_EQ(AchievementManager::achievements.size(), c.defined);
    // The cases share one data folder. Since the last one alone defines win1, no earlier case can
    // leave a win1 record in the file that would turn NONE into ALREADYSET.
    EXPECT_EQ(manager.SetAchievement("win1"), c.defined == 1 ? Error::NONE : Error::UNAVAILABLE);
    // The manager must be gone before the next case resets the class, and its closing log lines
    // are discarded because the next case compares the whole log.
    _world->Runtime().Destroy(manager.Owner());
    _world->Step();
    _world->TakeLog();
  }
}

TEST_F(AchievementManagerTest, FailedSaveKeepsTheRecordsForTheNextSave) {
  AchievementManager& manager = OpenInSync();
  game::test::WriteFile(_world->DataFolder() / "blocker", "a file where the folder should be");
  // The folder's parent is a regular file, so the folder cannot be created and the save has to
  // fail.
  engine::SetDataFolderOverride(_world->DataFolder() / "blocker" / "folder");
  // The result speaks of the record, not of the write: it is NONE although nothing reached the
  // disk. The failure shows in the log.
  EXPECT_EQ(manager.SetAchievement("win1"), Error::NONE);
  const std::vector<LogRow> log = _world->TakeLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().level, Level::Warning);
  // The start and end are matched separately, leaving the reason between the brackets open.
  EXPECT_TRUE(log.back().text.starts_with("[AchievementManager] Achievements could not be saved (")) << log.back().text;
  EXPECT_TRUE(log.back().text.ends_with("); they stay in memory for the next save")) << log.back().text;
  EXPECT_TRUE(manager.CheckAchievement("win1"));

  engine::SetDataFolderOverride(_world->DataFolder().Path());
  manager.SetAchievement("beginner");
  // win1 from the failed save and beginner from this one: a save writes the whole set, not just
  // the latest change.
  EXPECT_EQ(FileRecords().size(), 2u);
}

// A file that exists but cannot be read holds records this run does not know: reaching an achievement, the
// managers' destruction and the next scene's manager all leave it byte for byte as it was.
TEST_F(AchievementManagerTest, FileThatCannotBeReadIsNeverReplaced) {
  VASKOR_DESKTOP_ONLY("the unreadable file is a fault in front of the C library");
  const std::string kept("\x04win1\x01\0\0\0\x01\0\0\0\x04row2\x01\0\0\0\x02\0\0\0", 26);
  game::test::WriteFile(File(), kept);
  vaskor_faults_add("open", "Achievements.prg", EACCES, -1);
  AchievementManager& manager = Open();
  _world->Step();
  // From here on the file could be opened and written again. That it still keeps its bytes must
  // therefore come from the class remembering the failed read, not from the fault blocking the
  // writes.
  vaskor_faults_clear();
  const std::vector<LogRow> log = _world->TakeLog();
  int unreadable = 0;
  for (const LogRow& row : log)
    if (row.level == Level::Warning && row.text.find("could not be read") != std::string::npos) ++unreadable;
  // One warning for the read; repeating it each frame would fail here.
  EXPECT_EQ(unreadable, 1);

  EXPECT_EQ(manager.SetAchievement("beginner"), Error::NONE);  // the game goes on with what it has
  EXPECT_TRUE(manager.CheckAchievement("beginner"));
  _world->Runtime().Destroy(manager.Owner());
  _world->Step();
  // The refusal to write has to outlast the manager that met the error, so a second one goes
  // through the same steps of a change and a destruction.
  AchievementManager& next = Open("Next scene's achievements");
  _world->Step();
  EXPECT_EQ(next.SetAchievementProgress("prog", 2, 3), Error::NONE);
  _world->Runtime().Destroy(next.Owner());
  _world->Step();
  EXPECT_EQ(FileBytes(), kept);
}

// Try again once the file can be read and written: the union of its records and this run's is written, the record
// further on winning for an ID in both; before that it fails, says so and leaves the file as it was.
TEST_F(AchievementManagerTest, TryAgainWritesTheUnionOfTheFileAndThisRunOnceItCan) {
  VASKOR_DESKTOP_ONLY("the unreadable file is a fault in front of the C library");
  struct Case {
    const char* name;
    const char* fault;  // what keeps the file from being written
  };
  // The two cases block the file at different points: "open" makes the file itself unreadable,
  // "create" is set on the data folder and stops new files there. Both must end in the same union.
  for (const Case c : {Case{"unreadable at start", "open"}, Case{"writes refused", "create"}}) {
    SCOPED_TRACE(c.name);
    AchievementManager::ResetForTesting();
    Tarvo::Utility::AchievementRecords before;
    before.emplace("win1", AchievementRecord{1, 1});
    before.emplace("prog", AchievementRecord{1, 3});
    const auto bytes = AchievementFile::Encode(before);
    game::test::WriteFile(File(), std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    const std::string folder = _world->DataFolder().Path().string();
    // Checked because a fault that was not installed would let the saves succeed and make the
    // failures expected below meaningless.
    ASSERT_EQ(vaskor_faults_add(c.fault, std::string(c.fault) == "open" ? "Achievements.prg" : folder.c_str(),
                                EACCES, -1),
              0);
    AchievementManager& manager = Open();
    _world->Step();
    EXPECT_EQ(manager.SetAchievement("beginner"), Error::NONE);
    EXPECT_EQ(manager.SetAchievementProgress("prog", 2, 3), Error::NONE);
    EXPECT_TRUE(AchievementManager::SaveFails());
    // Takes away the lines of the start and the two failed saves, so that the single line counted
    // below is TryAgain's own.
    _world->TakeLog();
    EXPECT_FALSE(AchievementManager::TryAgain());
    const std::vector<LogRow> log = _world->TakeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].level, Level::Warning);
    EXPECT_NE(log[0].text.find("still"), std::string::npos) << log[0].text;
    vaskor_faults_clear();
    EXPECT_EQ(FileRecords(), before) << "left as it was";

    // Meanwhile another run reached row2 and went further with prog.
    Tarvo::Utility::AchievementRecords elsewhere = before;
    elsewhere.emplace("row2", AchievementRecord{1, 1});
    elsewhere["prog"] = AchievementRecord{3, 3};
    const auto now = AchievementFile::Encode(elsewhere);
    // Replaces the file behind the manager's back, so TryAgain has to read it afresh instead of
    // relying on what was loaded at the start.
    game::test::WriteFile(File(), std::string(reinterpret_cast<const char*>(now.data()), now.size()));
    ASSERT_TRUE(AchievementManager::TryAgain());
    EXPECT_FALSE(AchievementManager::SaveFails());
    // beginner comes from this run and row2 from the file. prog is in both, at 2/3 in memory and
    // 3/3 in the file, so the further one, 3/3, wins.
    const Tarvo::Utility::AchievementRecords expected{{"beginner", {1, 1}}, {"prog", {3, 3}}, {"row2", {1, 1}},
                                                      {"win1", {1, 1}}};
    EXPECT_EQ(FileRecords(), expected);
    EXPECT_TRUE(manager.CheckAchievement("row2")) << "this run goes on with the union";
    _world->Runtime().Destroy(manager.Owner());
    _world->Step();
    // The save on destruction must write the same union again, not the records this run held
    // before the merge.
    EXPECT_EQ(FileRecords(), expected);
  }
}

}  // namespace
