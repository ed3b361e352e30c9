// What a save costs on this machine's disk: the preference store's Save() of the keys one menu visit changes,
// and the fsync every crash-safe write pays underneath it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/platform/data_folder.h"
#include "engine/platform/preference_store.h"

namespace {

// Under the system temp folder, which on a tmpfs would make fsync free: the benchmark prints where it ran.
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

void BM_PreferenceSaveOfTwentyChangedKeys(benchmark::State& state) {
  BenchFolder folder;
  engine::PreferenceStore store(folder.Path() / "preferences.sqlite3");
  std::array<std::string, 20> keys;
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = "setting" + std::to_string(i);
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (i % 2 == 0)
        store.SetInt(keys[i], round);
      else
        store.SetString(keys[i], "value " + std::to_string(round));
    }
    state.ResumeTiming();
    if (!store.Save()) state.SkipWithError("Save() failed");
  }
  state.SetLabel(folder.Path().parent_path().string());
}
BENCHMARK(BM_PreferenceSaveOfTwentyChangedKeys)->Unit(benchmark::kMillisecond)->UseRealTime();

// One small write made durable: the floor under any crash-safe save.
void BM_FsyncOfASmallFile(benchmark::State& state) {
  BenchFolder folder;
  const std::filesystem::path file = folder.Path() / "small";
  const int fd = ::open(file.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    state.SkipWithError("cannot create the file");
    return;
  }
  std::array<char, 64> bytes{};
  char counter = 0;
  for (auto _ : state) {
    bytes[0] = ++counter;
    state.PauseTiming();
    const bool written = ::pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
    state.ResumeTiming();
    if (!written || ::fsync(fd) != 0) state.SkipWithError("write or fsync failed");
  }
  ::close(fd);
  state.SetLabel(folder.Path().parent_path().string());
}
BENCHMARK(BM_FsyncOfASmallFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The achievement file's path: temp file, write, fsync, rename, fsync of the folder.
void BM_WriteFileAtomicallyOneKiB(benchmark::State& state) {
  BenchFolder folder;
  const std::array<std::byte, 1024> bytes{};
  for (auto _ : state)
    if (!engine::WriteFileAtomically(folder.Path() / "Achievements.prg", bytes)) state.SkipWithError("write failed");
}
BENCHMARK(BM_WriteFileAtomicallyOneKiB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
