// Loading the nine shipped language files: parsing alone, reading and parsing, and a whole text manager's
// creation step (tables, fonts from the cache, the stored language).
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/resources.h"
#include "localization/language.h"
#include "localization/languages.h"
#include "localization/text_manager.h"

namespace {

using namespace Tarvo::Localization;

// Times language loading in three widening steps: parsing texts already in memory, reading and
// parsing them, and creating a TextManager component that answers one lookup. FileName turns a
// language's number into its resource name, and the first two benchmarks run it over each value
// below kLanguageCount. The third needs a current preference store and a runtime set up before its
// loop.
std::string FileName(int value) {
  return "text_" + ToString(static_cast<Languages>(value));
}

void BM_ParseNineLanguageFiles(benchmark::State& state) {
  std::vector<std::string> texts;
  // Read once ahead of the loop, so no file access is timed. The result is dereferenced directly,
  // so each language file has to be present.
  for (int value = 0; value < kLanguageCount; ++value) texts.push_back(*engine::Resources::LoadText(FileName(value)));
  for (auto _ : state)
    for (int value = 0; value < kLanguageCount; ++value)
      benchmark::DoNotOptimize(Language::FromXml(texts[static_cast<std::size_t>(value)], FileName(value)));
}
BENCHMARK(BM_ParseNineLanguageFiles)->Unit(benchmark::kMicrosecond);

void BM_ReadAndParseNineLanguageFiles(benchmark::State& state) {
  for (auto _ : state)
    for (int value = 0; value < kLanguageCount; ++value) {
      const std::optional<std::string> text = engine::Resources::LoadText(FileName(value));
      benchmark::DoNotOptimize(Language::FromXml(*text, FileName(value)));
    }
}
BENCHMARK(BM_ReadAndParseNineLanguageFiles)->Unit(benchmark::kMicrosecond);

void BM_TextManagerCreation(benchmark::State& state) {
  engine::log::SetStderr(false);
  engine::PreferenceStore prefs;
  engine::SetCurrentPrefs(&prefs);
  // Stored before a manager exists, so each creation finds a language already chosen.
  prefs.SetInt("SELECTED_LANGUAGE", 0);
  engine::Runtime runtime;
  for (auto _ : state) {
    engine::SceneObject& object = runtime.CreateObject("TextManager");
    benchmark::DoNotOptimize(object.AddComponent<TextManager>().GetText("txtWin"));
    // Removal is untimed; the step after Destroy lets it take effect, so each iteration creates
    // its manager without the previous one.
    state.PauseTiming();
    runtime.Destroy(object);
    runtime.Step(1.0 / 60);
    state.ResumeTiming();
  }
  // prefs is a local, so the global pointer to it has to be cleared before it goes out of scope.
  engine::SetCurrentPrefs(nullptr);
}
BENCHMARK(BM_TextManagerCreation)->Unit(benchmark::kMicrosecond);

}  // namespace
