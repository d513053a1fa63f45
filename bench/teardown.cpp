// Time to tear down a world of many top objects, each with a component: quitting the game, and
// a scene switch that destroys the old scene.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "platform/engine/Engine.h"

namespace {

class Marker : public Component {};

std::unique_ptr<Engine> WorldOf(int64_t objects) {
  auto engine = std::make_unique<Engine>(std::filesystem::temp_directory_path());
  for (int64_t i = 0; i < objects; ++i) engine->CreateObject("Object").AddComponent<Marker>();
  return engine;
}

void BM_QuitWithTopObjects(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<Engine> engine = WorldOf(state.range(0));
    state.ResumeTiming();
    engine.reset();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_QuitWithTopObjects)->Arg(25'000)->Arg(250'000)->Unit(benchmark::kMillisecond);

void BM_DestroyEveryTopObject(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<Engine> engine = WorldOf(state.range(0));
    state.ResumeTiming();
    for (size_t i = 0; i < engine->rootCount(); ++i) engine->Destroy(engine->root(i));
    engine->Tick(1.0 / 60.0);  // deferred destroys run at the end of the frame
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DestroyEveryTopObject)->Arg(25'000)->Arg(250'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
