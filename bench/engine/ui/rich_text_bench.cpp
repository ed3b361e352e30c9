// Rich-text parsing against nesting depth and span count: the time per tag must stay flat as the input grows
// (linear parsing). Two sizes each; compare the per-item times, e.g.
//   build/release/bench/engine/ui/rich_text_bench --benchmark_filter=Nested
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine/ui/rich_text.h"

namespace {

using engine::ui::ParseRichText;

// <b><i><b>... x ...</b></i></b>: every tag open while the next one opens.
std::string Nested(std::int64_t depth) {
  std::string open;
  std::string close;
  for (std::int64_t i = 0; i < depth; ++i) {
    open += i % 2 == 0 ? "<b>" : "<size=90%>";
    close = (i % 2 == 0 ? "</b>" : "</size>") + close;
  }
  return open + "x" + close;
}

// One link after another: every span its own style.
std::string Links(std::int64_t count) {
  std::string text;
  for (std::int64_t i = 0; i < count; ++i) text += "<link=" + std::to_string(i) + ">x</link>";
  return text;
}

void ParseNested(benchmark::State& state) {
  const std::string text = Nested(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(ParseRichText(text));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ParseNested)->Arg(16000)->Arg(32000)->Unit(benchmark::kMillisecond);

void ParseLinks(benchmark::State& state) {
  const std::string text = Links(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(ParseRichText(text));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ParseLinks)->Arg(35000)->Arg(70000)->Unit(benchmark::kMillisecond);

}  // namespace
