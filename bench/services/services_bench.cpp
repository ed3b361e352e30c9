// What the services cost the frame: building and logging an analytics event (never touching a file), flushing a
// game's worth of events, and a menu frame with the ad handler, its banner and the service's event delivery.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/ads/ad_service.h"
#include "engine/platform/ads/consent_record.h"
#include "engine/platform/analytics/analytics_service.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/preference_store.h"
#include "services/qvd_handling.h"
#include "services/statix_events.h"

namespace {

// A throw-away data folder and an in-memory preference store for the run of one benchmark.
class Sandbox {
 public:
  Sandbox() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vaskor-svc-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    _folder = pattern;
    engine::SetDataFolderOverride(_folder);
    engine::SetCurrentPrefs(&_prefs);
    engine::log::SetStderr(false);
    _prefs.SetInt("UseSound", 1);
    _prefs.SetInt("UseMusic", 1);
    _prefs.SetInt("SELECTED_LANGUAGE", 1);
  }
  ~Sandbox() {
    engine::analytics::AnalyticsService::Instance().Flush();
    engine::SetCurrentPrefs(nullptr);
    engine::ClearDataFolderOverride();
    engine::log::SetStderr(true);
    std::error_code error;
    std::filesystem::remove_all(_folder, error);
  }
  engine::PreferenceStore& Prefs() { return _prefs; }

 private:
  std::filesystem::path _folder;
  engine::PreferenceStore _prefs;
};

void BM_BuildAndLogGameEndEvent(benchmark::State& state) {
  Sandbox sandbox;
  auto& service = engine::analytics::AnalyticsService::Instance();
  for (auto _ : state) {
    StatixEvents::SendGameEnd(10, 4, 6, true);
    if (service.BufferedEventCount() >= 1000) {   // keep the buffer at a game session's size, off the clock
      state.PauseTiming();
      service.Flush();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_BuildAndLogGameEndEvent)->Unit(benchmark::kMicrosecond);

void BM_FlushEvents(benchmark::State& state) {
  Sandbox sandbox;
  auto& service = engine::analytics::AnalyticsService::Instance();
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < state.range(0); ++i) StatixEvents::SendGameStart(false);
    state.ResumeTiming();
    service.Flush();
  }
}
BENCHMARK(BM_FlushEvents)->Arg(2)->Arg(100)->Unit(benchmark::kMicrosecond);

// A menu frame in a run with consent: the handler, a refreshing banner (every frame here, so that every frame
// loads an advert and delivers an event), nothing else in the scene.
void BM_MenuFrameWithTheAdHandler(benchmark::State& state) {
  Sandbox sandbox;
  sandbox.Prefs().SetInt("Consent", 1);
  engine::ads::ConsentRecord::Answered(true).Save(engine::ads::ConsentRecord::DefaultFile());
  engine::Runtime runtime;
  runtime.CreateObject("QVDHandler").AddComponent<QVDHandling>();
  for (int i = 0; i < 10; ++i) runtime.Step(1.0 / 60.0);
  QVDHandling::Instance()->GameStart();   // no start advert: a steady state
  for (auto _ : state) {
    engine::ads::Sdk().ReloadPlacement("Vaskor_Banner");
    runtime.Step(1.0 / 60.0);
  }
}
BENCHMARK(BM_MenuFrameWithTheAdHandler)->Unit(benchmark::kMicrosecond);

}  // namespace
