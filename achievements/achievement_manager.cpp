/*
 * Keeps one table of achievement records for the whole run and mirrors it to a file. The first
 * manager to be created runs Init, which loads the defined achievements and starts the sequence
 * that reads the file; later managers find _achieved filled and skip this. The setters look the ID
 * up in the list, change _achieved and, apart from IncreaseAchievementProgress, write the whole
 * table out through SaveAchievements. A file that exists but cannot be read blocks those saves
 * until TryAgain has merged its records with the ones in memory.
 */
#include "achievements/achievement_manager.h"

#include <string>
#include <system_error>

#include "achievements/achievement_list.h"
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"

namespace Tarvo::Utility {
namespace {

void LogUnknown(std::string_view id) {
  engine::log::Warning("[AchievementManager] Achievement does not exist: " + std::string(id));
}

}  // namespace

// [SECTION] steps

void AchievementManager::OnCreate() {
  SingletonNoAutoCreate::OnCreate();
  // _achieved doubles as the mark that loading has begun. It is static, so it outlives the manager
  // that filled it.
  if (!_achieved) Init();
}

void AchievementManager::OnDestroy() {
  // Progress added by IncreaseAchievementProgress is not saved there, so this may be the first
  // write that carries it to the file.
  SaveAchievements();
  SingletonNoAutoCreate::OnDestroy();
}

void AchievementManager::Init() {
  // Set before the sequence starts, so that a second manager created meanwhile does not begin
  // another load.
  _achieved.emplace();
  engine::log::Info("[AchievementManager] Reading achievement list from resources");
  achievements = AchievementList::Load().achievements;
  _inSync = false;
  StartSequence(Synchronize());
}

// A save between the read and the flag still goes through; it only logs that the records are not
// in sync.
engine::Sequence AchievementManager::Synchronize() {
  LoadAchievements();
  co_await engine::NextFrame{};
  _inSync = true;
  co_await engine::NextFrame{};
}

// [SECTION] operations

bool AchievementManager::CheckExists(std::string_view id) const {
  for (const AchievementInfo& info : achievements)
    if (info.id == id) return true;
  return false;
}

// A record counts at whatever progress: after SetAchievementProgress with 1 of 10 this is true,
// and SetAchievement answers ALREADYSET.
bool AchievementManager::CheckAchievement(std::string_view id) const {
  return _achieved && _achieved->find(id) != _achieved->end();
}

// Needs _achieved to hold a table. Init creates it before filling the list that CheckExists
// searches, so an ID found there normally comes with one.
AchievementManager::ErrorCode AchievementManager::SetAchievement(std::string_view id) {
  if (!CheckExists(id)) {
    LogUnknown(id);
    return ErrorCode::UNAVAILABLE;
  }
  if (CheckAchievement(id)) return ErrorCode::ALREADYSET;
  _achieved->emplace(std::string(id), AchievementRecord{1, 1});
  engine::log::Info("[AchievementManager] Achievement Reached: " + std::string(id));
  SaveAchievements();
  return ErrorCode::NONE;
}

void AchievementManager::SetAchievementTrigger(std::string_view id) {
  (void)SetAchievement(id);
}

AchievementManager::ErrorCode AchievementManager::ResetAchievement(std::string_view id) {
  if (!CheckExists(id)) {
    LogUnknown(id);
    return ErrorCode::UNAVAILABLE;
  }
  // Also false when nothing is loaded, so the erase below has both a table and a valid iterator.
  if (!CheckAchievement(id)) return ErrorCode::NOTSET;
  _achieved->erase(_achieved->find(id));
  engine::log::Info("[AchievementManager] Achievement Deleted: " + std::string(id));
  SaveAchievements();
  return ErrorCode::NONE;
}

// Replaces an earlier record outright, without clamping: 3 of 10 set over a stored 7 of 10 leaves
// 3 of 10.
AchievementManager::ErrorCode AchievementManager::SetAchievementProgress(std::string_view id, std::uint32_t progress,
                                                                         std::uint32_t total) {
  if (!CheckExists(id)) {
    LogUnknown(id);
    return ErrorCode::UNAVAILABLE;
  }
  if (!_achieved) _achieved.emplace();
  (*_achieved)[std::string(id)] = AchievementRecord{progress, total};
  SaveAchievements();
  return ErrorCode::NONE;
}

AchievementManager::ErrorCode AchievementManager::IncreaseAchievementProgress(std::string_view id,
                                                                              std::uint32_t total) {
  if (!_achieved) _achieved.emplace();
  AchievementRecord* record = nullptr;
  // An existing record is looked up before the list, so an ID read from the file still counts up
  // when the list does not define it.
  if (auto found = _achieved->find(id); found != _achieved->end()) {
    record = &found->second;
    ++record->progress;  // unsigned: wraps
    // The stored total stays, while the clamp below uses the caller's: a stored 4 of 10 increased
    // with total 5 becomes 5 of 10.
    if (record->total != total) engine::log::Warning("[AchievementManager] Progress total is inconsistent!");
  } else if (!CheckExists(id)) {
    LogUnknown(id);
    return ErrorCode::UNAVAILABLE;
  } else {
    // The call itself is the first step, hence progress 1. Map entries do not move, so the pointer
    // stays valid.
    record = &_achieved->emplace(std::string(id), AchievementRecord{1, total}).first->second;
  }
  // Keeps a finished record at its total: 10 of 10 goes to 11 above and back to 10 here.
  if (record->progress >= total) record->progress = total;
  return ErrorCode::NONE;
}

// Hands out a copy, so a caller cannot change the table through it. Nothing loaded and no record
// look the same.
std::optional<AchievementRecord> AchievementManager::GetRecord(std::string_view id) {
  if (!_achieved) return std::nullopt;
  const auto found = _achieved->find(id);
  if (found == _achieved->end()) return std::nullopt;
  return found->second;
}

bool AchievementManager::IsInSync() {
  return _inSync;
}

void AchievementManager::ResetForTesting() {
  // An empty _achieved makes the next manager's OnCreate run Init again. The file itself is not
  // touched.
  _achieved.reset();
  _fileUnreadable = false;
  _saveFailed = false;
  achievements.clear();
  _inSync = false;
  SingletonNoAutoCreate::ResetForTesting();
}

// [SECTION] the file

void AchievementManager::LoadAchievements() {
  _achieved.emplace();
  _fileUnreadable = false;
  _saveFailed = false;
  const std::filesystem::path path = AchievementFile::Path();
  const engine::FileRead file = engine::ReadWholeFile(path);
  // No file is the normal first run: the table stays empty and later saves may create the file.
  if (file.status == engine::FileRead::Status::Absent) return;
  if (file.status == engine::FileRead::Status::Unreadable) {
    // Its records are unknown, so whatever this run would write could only lose them: the file is left alone.
    _fileUnreadable = true;
    engine::log::Warning("[AchievementManager] Achievement file could not be read: " + path.string() + " (" +
                         file.problem + "); it is kept as it is and not written this run");
    return;
  }
  // Decoding stops at the first fault, and the records before it are kept.
  const AchievementFile::Decoded decoded = AchievementFile::Decode(file.bytes);
  *_achieved = decoded.records;
  if (!decoded.complete)
    engine::log::Warning("[AchievementManager] Achievement file has unknown data at EOF! Bytes read: " +
                         std::to_string(decoded.bytesRead) + "/" + std::to_string(file.bytes.size()));
}

void AchievementManager::SaveAchievements() {
  if (!_achieved) return;  // nothing was ever loaded: writing now would wipe the player's file
  if (_fileUnreadable) return;  // the file holds records this run never saw; said once, when it was read
  if (!_inSync) engine::log::Warning("[AchievementManager] Achievements are not in sync.");
  const std::vector<std::byte> bytes = AchievementFile::Encode(*_achieved);
  // Through a temporary file, fsync and rename: a crash mid-save keeps the old file whole.
  std::string problem;
  if (!engine::WriteFileAtomically(AchievementFile::Path(), bytes, &problem)) {
    // Does not block later saves; the next one writes the full table again, and its success clears
    // the flag.
    _saveFailed = true;
    engine::log::Warning("[AchievementManager] Achievements could not be saved (" + problem +
                         "); they stay in memory for the next save");
    return;
  }
  _saveFailed = false;
  engine::log::Info("[AchievementManager] Achievements saved...");
}

bool AchievementManager::SaveFails() {
  return _achieved && (_fileUnreadable || _saveFailed);
}

// Works on a merged copy and takes it over only after the write succeeded, so a failure leaves
// both the table and the flags as they were.
bool AchievementManager::TryAgain() {
  if (!_achieved) return true;  // nothing loaded, nothing to write
  const std::filesystem::path path = AchievementFile::Path();
  const engine::FileRead file = engine::ReadWholeFile(path);
  if (file.status == engine::FileRead::Status::Unreadable) {
    engine::log::Warning("[AchievementManager] Achievement file still cannot be read: " + path.string() + " (" +
                         file.problem + "); it is kept as it is");
    return false;
  }
  // What the file holds now may have been reached elsewhere (or before a read that failed): none of it is lost.
  AchievementRecords merged = *_achieved;
  // An absent file adds nothing, and the write below creates it from memory alone.
  if (file.status == engine::FileRead::Status::Read) {
    for (const auto& [id, record] : AchievementFile::Decode(file.bytes).records) {
      // emplace leaves an entry already held alone. Then the higher progress wins together with
      // its total: 3 of 10 in memory and 7 of 10 in the file give 7 of 10; on a tie memory stays.
      const auto [held, added] = merged.emplace(id, record);
      if (!added && record.progress > held->second.progress) held->second = record;
    }
  }
  std::string problem;
  if (!engine::WriteFileAtomically(path, AchievementFile::Encode(merged), &problem)) {
    engine::log::Warning("[AchievementManager] Achievements still could not be saved (" + problem +
                         "); they stay in memory");
    return false;
  }
  *_achieved = std::move(merged);
  // Ordinary saves may replace the file again, because the table now includes the records decoded
  // from it.
  _fileUnreadable = false;
  _saveFailed = false;
  engine::log::Info("[AchievementManager] Achievements saved...");
  return true;
}

}  // namespace Tarvo::Utility
