// Crash-consistency driver for the five stores of the data folder, with the game's own writers and readers.
//   crash_driver run <folder>    saves generation after generation, each store's content made from the number,
//                                until killed
//   crash_driver check <folder>  reads every store back and says, per store, whether it holds exactly one
//                                generation's content (never a mix, never less than the last check saw)
// scripts/crash_test.sh kills "run" at random moments and calls "check" after each kill.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "achievements/achievement_file.h"
#include "engine/core/log.h"
#include "engine/platform/ads/consent_record.h"
#include "engine/platform/analytics/analytics_service.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/preference_store.h"

namespace {

using Tarvo::Utility::AchievementFile;
using Tarvo::Utility::AchievementRecords;

constexpr int kPadding = 40;  // records and rows per generation, so that a save takes several writes

std::string SavedGameText(int generation) {
  nlohmann::json json;
  json["saveTurn"] = generation;
  json["saveCode"] = std::vector<int>(kPadding, generation % 8);
  return json.dump();
}

AchievementRecords Records(int generation) {
  AchievementRecords records;
  for (int i = 0; i < kPadding; ++i)
    records.emplace("ach" + std::to_string(i), Tarvo::Utility::AchievementRecord{static_cast<std::uint32_t>(generation),
                                                                                  static_cast<std::uint32_t>(i)});
  return records;
}

int Run(const std::filesystem::path& folder) {
  engine::SetDataFolderOverride(folder);
  engine::log::SetStderr(false);
  engine::log::OpenFile((folder / "player.log").string());
  // One copy runs at a time here, so every temporary file left is a killed run's.
  engine::RemoveStaleTempFiles(folder, std::chrono::seconds(0));
  engine::PreferenceStore prefs(folder / engine::PreferenceStore::kFileName);
  if (prefs.IsUnread()) return 2;
  int generation = prefs.GetInt("Generation", 0);
  for (;;) {
    ++generation;
    prefs.SetInt("Generation", generation);
    prefs.SetString("LastGame", SavedGameText(generation));
    prefs.SetInt("TotalPlayed", generation * 7);
    for (int i = 0; i < kPadding; ++i) prefs.SetInt("Row" + std::to_string(i), generation + i);
    if (!prefs.Save()) return 3;
    engine::WriteFileAtomically(folder / AchievementFile::kFileName, AchievementFile::Encode(Records(generation)));
    engine::ads::ConsentRecord consent;
    consent.personalised = generation % 2 == 1;
    consent.answeredAt = "generation-" + std::to_string(generation);
    consent.Save(folder / engine::ads::ConsentRecord::kFileName);
    engine::analytics::LogEvent("generation", {{"n", static_cast<std::int64_t>(generation)}});
    engine::analytics::Flush();
  }
}

struct Verdict {
  std::vector<std::string> faults;  // "<store>: what"
  void Fault(const std::string& store, const std::string& what) { faults.push_back(store + ": " + what); }
};

// Lines of a file, the last one flagged when it has no line break.
std::vector<std::string> Lines(const std::filesystem::path& file, bool& torn) {
  std::ifstream stream(file, std::ios::binary);
  std::stringstream text;
  text << stream.rdbuf();
  const std::string all = text.str();
  torn = !all.empty() && all.back() != '\n';
  std::vector<std::string> lines;
  std::istringstream in(all);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int Check(const std::filesystem::path& folder) {
  engine::SetDataFolderOverride(folder);
  engine::log::SetStderr(false);
  Verdict verdict;
  // What the previous check found: every store must hold that state or a newer one.
  const std::filesystem::path seenFile = folder.parent_path() / (folder.filename().string() + ".seen");
  int seen = 0;
  int seenAchievements = 0;
  int seenConsent = 0;
  std::size_t seenEvents = 0;
  int seenLastEvent = 0;
  int unrevealedKills = 0;  // kills since whose loss of an event no later event has come
  std::ifstream(seenFile) >> seen >> seenAchievements >> seenConsent >> seenEvents >> seenLastEvent >> unrevealedKills;
  ++unrevealedKills;  // the kill just before this check
  int foundAchievements = seenAchievements;
  int foundConsent = seenConsent;
  std::size_t foundEvents = seenEvents;
  int foundLastEvent = seenLastEvent;

  // Preferences: sound by SQLite's own check, and one generation in every row.
  int generation = 0;
  {
    sqlite3* db = nullptr;
    const std::filesystem::path file = folder / engine::PreferenceStore::kFileName;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* check = nullptr;
      std::string result = "no answer";
      if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
          sqlite3_step(check) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
      sqlite3_finalize(check);
      if (result != "ok") verdict.Fault("preferences", "integrity_check: " + result);
    }
    sqlite3_close(db);
    engine::PreferenceStore::SetOpenRetryTime(std::chrono::milliseconds(0));
    const engine::PreferenceStore prefs(file);
    if (prefs.IsUnread()) verdict.Fault("preferences", "the store could not be opened");
    generation = prefs.GetInt("Generation", 0);
    if (generation < seen) verdict.Fault("preferences", "generation went back from " + std::to_string(seen));
    bool mixed = prefs.GetString("LastGame") != (generation ? SavedGameText(generation) : "") ||
                 prefs.GetInt("TotalPlayed", 0) != generation * 7;
    for (int i = 0; i < kPadding && generation; ++i) mixed |= prefs.GetInt("Row" + std::to_string(i)) != generation + i;
    if (mixed) verdict.Fault("preferences", "rows of different generations");
  }
  // The other stores are written after the preferences: never ahead of them, never behind what was seen.
  const auto fits = [&](int found, int seenBefore) { return found <= generation && found >= seenBefore; };
  {
    const engine::FileRead file = engine::ReadWholeFile(folder / AchievementFile::kFileName);
    if (file.status == engine::FileRead::Status::Unreadable) verdict.Fault("achievements", "unreadable");
    if (file.status == engine::FileRead::Status::Read) {
      const AchievementFile::Decoded decoded = AchievementFile::Decode(file.bytes);
      const int found = decoded.records.empty() ? -1 : static_cast<int>(decoded.records.begin()->second.progress);
      if (!decoded.complete || decoded.records != Records(found)) verdict.Fault("achievements", "torn or mixed");
      else if (!fits(found, seenAchievements)) verdict.Fault("achievements", "generation " + std::to_string(found));
      foundAchievements = found;
    } else if (generation > 1) {
      verdict.Fault("achievements", "missing");
    }
  }
  {
    const std::filesystem::path file = folder / engine::ads::ConsentRecord::kFileName;
    const std::optional<engine::ads::ConsentRecord> consent = engine::ads::ConsentRecord::Load(file);
    if (consent) {
      const std::string prefix = "generation-";
      const int found = consent->answeredAt.starts_with(prefix) ? std::atoi(consent->answeredAt.c_str() + prefix.size()) : -1;
      if (consent->personalised != (found % 2 == 1)) verdict.Fault("consent", "mixed");
      else if (!fits(found, seenConsent)) verdict.Fault("consent", "generation " + std::to_string(found));
      foundConsent = found;
    } else if (generation > 1) {
      verdict.Fault("consent", std::filesystem::exists(file) ? "unreadable" : "missing");
    }
  }
  {
    bool torn = false;
    const std::vector<std::string> lines = Lines(folder / engine::analytics::AnalyticsService::kFileName, torn);
    if (torn) verdict.Fault("analytics", "a torn last line");
    // Lines already seen stay; each new one is a later event. A kill loses at most the one event logged after the
    // preferences' save and before the flush; the gap shows once a later run flushes again.
    if (lines.size() < seenEvents) verdict.Fault("analytics", "lines already written are gone");
    int previous = seenLastEvent;
    int missing = 0;
    bool broken = false;
    std::string sequence;
    for (std::size_t i = seenEvents; i < lines.size(); ++i) {
      const nlohmann::json json = nlohmann::json::parse(lines[i], nullptr, false);
      const int n = json.is_discarded() ? -1 : json["parameters"][0]["value"].get<int>();
      broken |= n <= previous;
      sequence += " " + std::to_string(n);
      if (n > previous) missing += n - previous - 1;
      previous = n;
    }
    if (broken || missing > unrevealedKills)
      verdict.Fault("analytics", "events lost or torn: after " + std::to_string(seenLastEvent) + " came" + sequence);
    if (previous > generation) verdict.Fault("analytics", "last event " + std::to_string(previous));
    if (lines.size() > seenEvents) unrevealedKills = 1;
    foundEvents = lines.size();
    foundLastEvent = previous;
  }
  {
    bool torn = false;
    const std::vector<std::string> lines = Lines(folder / "player.log", torn);
    if (torn) verdict.Fault("log", "a torn last line");
    for (const std::string& line : lines)
      if (!line.starts_with("[")) verdict.Fault("log", "a line that is not whole: " + line.substr(0, 40));
  }
  int temps = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    temps += entry.path().filename().string().find(".tmp-") != std::string::npos ? 1 : 0;
  if (temps > 1) verdict.Fault("temp files", std::to_string(temps) + " left");

  std::ofstream(seenFile) << generation << ' ' << foundAchievements << ' ' << foundConsent << ' ' << foundEvents << ' '
                          << foundLastEvent << ' ' << unrevealedKills;
  for (const std::string& fault : verdict.faults) std::printf("%s\n", fault.c_str());
  std::printf("generation %d\n", generation);
  return verdict.faults.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "run") return Run(argv[2]);
  if (argc == 3 && std::string(argv[1]) == "check") return Check(argv[2]);
  std::fprintf(stderr, "usage: crash_driver run|check <folder>\n");
  return 64;
}
