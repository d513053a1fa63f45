// Time to read and build the level scene, and to switch to it (creation hooks included).
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {

void BM_BuildLevelScene(benchmark::State& state) {
  const SceneLoader loader(PARKING_ASSETS_DIR);
  for (auto _ : state) {
    SceneLoader::Result result = loader.Load("Game");
    if (!result.error.empty()) state.SkipWithError(result.error.c_str());
    benchmark::DoNotOptimize(result.roots.data());
  }
}
BENCHMARK(BM_BuildLevelScene)->Unit(benchmark::kMicrosecond);

void BM_SwitchToLevelScene(benchmark::State& state) {
  Engine engine(PARKING_ASSETS_DIR);
  const Log::Capture quiet([](std::string_view) {});  // "last Level" and the like
  for (auto _ : state) {
    if (!engine.LoadSceneNow("Game")) state.SkipWithError("the level scene was refused");
  }
}
BENCHMARK(BM_SwitchToLevelScene)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
