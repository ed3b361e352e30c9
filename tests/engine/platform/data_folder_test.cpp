#include "engine/platform/data_folder.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/utility/desktop_only.h"

namespace engine {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

std::span<const std::byte> Bytes(std::string_view text) { return std::as_bytes(std::span(text.data(), text.size())); }

TEST(DataFolder, FollowsXdgDataHomeOrTheOverrideAndIsCreated) {
  VASKOR_DESKTOP_ONLY("the folder follows XDG_DATA_HOME");
  TempFolder home;
  const char* previous = std::getenv("XDG_DATA_HOME");
  // Copied before the first setenv, which may invalidate the pointer that getenv returned.
  const std::string restore = previous ? previous : "";
  ::setenv("XDG_DATA_HOME", (home / "xdg").c_str(), 1);

  ClearDataFolderOverride();
  EXPECT_EQ(DataFolder(), home / "xdg" / "Tarvo" / "Vaskor");
  EXPECT_TRUE(std::filesystem::is_directory(home / "xdg" / "Tarvo" / "Vaskor"));

  // Neither level exists yet, so parents have to be created too.
  SetDataFolderOverride(home / "override" / "deeper");
  EXPECT_EQ(DataFolder(), home / "override" / "deeper");
  EXPECT_TRUE(std::filesystem::is_directory(home / "override" / "deeper"));

  // Must come while XDG_DATA_HOME still points into the temporary folder, or the next check would
  // look at the real one.
  ClearDataFolderOverride();
  EXPECT_EQ(DataFolder(), home / "xdg" / "Tarvo" / "Vaskor");
  ::setenv("XDG_DATA_HOME", restore.c_str(), 1);
}

TEST(WriteFileAtomically, ReplacesTheContentAndLeavesNoTemporaryFile) {
  struct Case {
    const char* name;
    std::optional<std::string> before;  // nullopt: no file yet
    std::string after;
  };
  // Writing 5 bytes over 10000 in place would leave 9995 old ones behind, which the second case
  // would show. The binary case passes its length because the text starts with a NUL and would
  // otherwise be empty.
  const Case cases[] = {
      {"new file", std::nullopt, "first"},
      {"shorter than before", std::string(10000, 'o'), "short"},
      {"longer than before", "short", std::string(70000, 'n')},
      {"empty", "something", ""},
      {"binary", "text", std::string("\0\xff\n\r", 4)},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const std::filesystem::path file = folder / "Achievements.prg";
    if (c.before) WriteFile(file, *c.before);
    EXPECT_TRUE(WriteFileAtomically(file, Bytes(c.after))) << c.name;
    EXPECT_EQ(ReadFile(file), c.after) << c.name;
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Achievements.prg"}) << c.name;
  }
}

TEST(WriteFileAtomically, FailureIsLoggedAndLeavesTheFolderAsItWas) {
  TempFolder folder;
  WriteFile(folder / "taken" / "inside", "x");  // a non-empty folder where the file should go
  log::Capture capture;
  // The parent exists here, so a temporary file may already be written when the replacement fails;
  // the second call fails on its missing parent.
  EXPECT_FALSE(WriteFileAtomically(folder / "taken", Bytes("data")));
  EXPECT_FALSE(WriteFileAtomically(folder / "missing" / "file", Bytes("data")));
  EXPECT_EQ(capture.Texts(log::Level::Error).size(), 2u);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"taken"});
  EXPECT_EQ(ReadFile(folder / "taken" / "inside"), "x");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Left by saves a kill interrupted: only our own pattern, and only when at least a minute old, so that a second
// copy of the game writing right now keeps its temporary file.
TEST(RemoveStaleTempFiles, RemovesOnlyOldTemporaryFilesOfOurSaves) {
  VASKOR_DESKTOP_ONLY("the browser toolchain's libc sets file times wrongly, so the ages cannot be arranged");
  test::TempFolder folder;
  struct Entry {
    const char* name;
    int ageSeconds;
    bool removed;
  };
  // The ages lie on both sides of the one minute limit. Two names miss the pattern narrowly: three
  // letters instead of six, and a '!' among the six.
  const Entry entries[] = {
      {"Achievements.prg.tmp-a1B2c3", 3600, true},
      {"ads_consent.json.tmp-ZZZZZZ", 61, true},
      {"Achievements.prg.tmp-q9W8e7", 5, false},  // a write in progress
      {"Achievements.prg", 3600, false},
      {"notes.tmp-abc", 3600, false},              // not mkstemp's six letters
      {"photo.tmp-abc!ef", 3600, false},
      {"preferences.sqlite3-wal", 3600, false},
  };
  const auto now = std::filesystem::file_time_type::clock::now();
  for (const Entry& entry : entries) {
    test::WriteFile(folder / entry.name, "x");
    std::filesystem::last_write_time(folder / entry.name, now - std::chrono::seconds(entry.ageSeconds));
  }
  std::filesystem::create_directory(folder / "old.tmp-abcdef");  // a folder is not one of ours
  // Name and age both fit, so only being a folder keeps this one.
  std::filesystem::last_write_time(folder / "old.tmp-abcdef", now - std::chrono::hours(1));

  EXPECT_EQ(RemoveStaleTempFiles(folder.Path()), 2);
  for (const Entry& entry : entries)
    EXPECT_EQ(std::filesystem::exists(folder / entry.name), !entry.removed) << entry.name;
  EXPECT_TRUE(std::filesystem::exists(folder / "old.tmp-abcdef"));
  EXPECT_EQ(RemoveStaleTempFiles(folder / "missing"), 0);
}

}  // namespace
}  // namespace engine

extern char** environ;

namespace engine {

// Names a result in failure messages instead of dumping its bytes.
void PrintTo(DataFolderLock::Result result, std::ostream* out) {
  constexpr const char* kNames[] = {"Taken", "HeldByAnother", "Failed"};
  *out << kNames[static_cast<int>(result)];
}

namespace {

using LockResult = DataFolderLock::Result;

#ifndef __EMSCRIPTEN__

// What a look at the folder sees: every entry with its size and time of last change.
std::vector<std::string> Listing(const std::filesystem::path& folder) {
  std::vector<std::string> rows;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    struct stat info {};
    ::stat(entry.path().c_str(), &info);
    rows.push_back(entry.path().filename().string() + " " + std::to_string(info.st_size) + " " +
                   std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec));
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

// flock belongs to an open file: a second lock taken in the same process is refused as another process' would be.
TEST(DataFolderLock, HasOneOwnerUntilTheOwnerGoes) {
  test::TempFolder folder;
  std::optional<DataFolderLock> owner(std::in_place, folder.Path());
  ASSERT_EQ(owner->GetResult(), LockResult::Taken) << owner->Problem();
  EXPECT_EQ(owner->File(), folder / "vaskor.lock");
  const std::vector<std::string> before = Listing(folder.Path());
  {
    const DataFolderLock second(folder.Path());
    EXPECT_EQ(second.GetResult(), LockResult::HeldByAnother);
    EXPECT_EQ(second.Problem(), "");
  }
  EXPECT_EQ(Listing(folder.Path()), before);  // the refused one wrote nothing

  owner.reset();
  const DataFolderLock next(folder.Path());
  EXPECT_EQ(next.GetResult(), LockResult::Taken) << next.Problem();
  EXPECT_EQ(DataFolderLock(folder.Path()).GetResult(), LockResult::HeldByAnother);
}

TEST(DataFolderLock, AKilledOwnerLetsItGo) {
  test::TempFolder folder;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const DataFolderLock lock(folder.Path());
    const char result = lock.GetResult() == LockResult::Taken ? 'T' : 'F';
    if (::write(ready[1], &result, 1) != 1) ::_exit(1);
    for (;;) ::pause();  // until killed
  }
  ::close(ready[1]);
  char result = 0;
  ASSERT_EQ(::read(ready[0], &result, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(result, 'T');
  EXPECT_EQ(DataFolderLock(folder.Path()).GetResult(), LockResult::HeldByAnother);

  ASSERT_EQ(::kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  const DataFolderLock after(folder.Path());
  EXPECT_EQ(after.GetResult(), LockResult::Taken) << after.Problem();
}

// The game starts other programs (the URL opener, and through it a browser that may run for hours): they must not
// inherit the lock and keep the folder taken after the game has gone.
TEST(DataFolderLock, AProgramTheOwnerStartedDoesNotKeepIt) {
  test::TempFolder folder;
  std::optional<DataFolderLock> owner(std::in_place, folder.Path());
  ASSERT_EQ(owner->GetResult(), LockResult::Taken) << owner->Problem();
  pid_t started = 0;
  char* argv[] = {const_cast<char*>("sleep"), const_cast<char*>("60"), nullptr};
  ASSERT_EQ(::posix_spawnp(&started, "sleep", nullptr, nullptr, argv, environ), 0);
  owner.reset();
  EXPECT_EQ(DataFolderLock(folder.Path()).GetResult(), LockResult::Taken);
  ::kill(started, SIGKILL);
  ::waitpid(started, nullptr, 0);
}

TEST(DataFolderLock, WhatCannotBeTriedIsFailedWithTheReason) {
  test::TempFolder folder;
  std::filesystem::create_directories(folder / "folder-named" / "vaskor.lock");
  const struct {
    std::filesystem::path folder;
    const char* problem;
  } cases[] = {
      {folder / "missing", "open: No such file or directory"},
      {folder / "folder-named", "open: Is a directory"},
  };
  for (const auto& c : cases) {
    const DataFolderLock lock(c.folder);
    EXPECT_EQ(lock.GetResult(), LockResult::Failed) << c.folder;
    EXPECT_EQ(lock.Problem(), c.problem) << c.folder;
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

#else

TEST(DataFolderLock, IsThePagesInTheBrowser) {
  test::TempFolder folder;
  const DataFolderLock lock(folder.Path());
  EXPECT_EQ(lock.GetResult(), LockResult::Taken);
  EXPECT_TRUE(folder.Names().empty());  // the page holds a lock of its own, no file
}

#endif

}  // namespace
}  // namespace engine
