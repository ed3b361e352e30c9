// An achievement save as the game does it: every record of a long-played game encoded and written through a
// temporary file, fsync and rename into the data folder; and the encoding alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "achievements/achievement_file.h"
#include "achievements/achievement_manager.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/preference_store.h"

namespace {

using Tarvo::Utility::AchievementFile;
using Tarvo::Utility::AchievementManager;

// Under the system temp folder; on a tmpfs fsync costs nothing, so the benchmark reports where it ran.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vaskor-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    _path = pattern;
  }
  ~BenchFolder() {
    std::error_code error;
    std::filesystem::remove_all(_path, error);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

void BM_AchievementSaveWithFsync(benchmark::State& state) {
  engine::log::SetStderr(false);
  BenchFolder folder;
  engine::SetDataFolderOverride(folder.Path());
  engine::PreferenceStore prefs;
  engine::SetCurrentPrefs(&prefs);
  {
    engine::Runtime runtime;
    AchievementManager& manager = runtime.CreateObject("Achievements").AddComponent<AchievementManager>();
    runtime.Step(1.0 / 60);
    for (const auto& info : AchievementManager::achievements) manager.SetAchievementProgress(info.id, 1, 1);
    std::uint32_t progress = 0;
    for (auto _ : state) manager.SetAchievementProgress("row50", ++progress, 50);  // rewrites the whole file
    state.counters["records"] = static_cast<double>(AchievementManager::achievements.size());
    state.SetLabel(folder.Path().string());
  }
  AchievementManager::ResetForTesting();
  engine::SetCurrentPrefs(nullptr);
  engine::ClearDataFolderOverride();
}
BENCHMARK(BM_AchievementSaveWithFsync)->Unit(benchmark::kMicrosecond);

void BM_AchievementFileEncodeSeventeenRecords(benchmark::State& state) {
  Tarvo::Utility::AchievementRecords records;
  for (int i = 0; i < 17; ++i) records["achievement" + std::to_string(i)] = {1, 1};
  for (auto _ : state) benchmark::DoNotOptimize(AchievementFile::Encode(records));
}
BENCHMARK(BM_AchievementFileEncodeSeventeenRecords);

}  // namespace
