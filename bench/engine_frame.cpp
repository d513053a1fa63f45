// Cost of one engine frame in a busy scene: 2,000 objects with an updating component each and
// 10,000 routines waiting on timers, conditions and frames.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/engine/Engine.h"

namespace {

class Spinner : public Component {
 public:
  void Update() override { angle_ += 1.0f; }

 private:
  float angle_ = 0.0f;
};

Routine WaitLong(int kind) {
  for (;;) {
    switch (kind % 3) {
      case 0:
        co_await WaitForSeconds{3600.0f};
        break;
      case 1:
        co_await WaitForSecondsRealtime{3600.0f};
        break;
      default:
        co_await WaitUntil{[] { return false; }};
        break;
    }
  }
}

Routine EveryFrame() {
  for (;;) co_await WaitForNextFrame{};
}

void BM_EngineFrame(benchmark::State& state) {
  Engine engine(std::filesystem::temp_directory_path());
  constexpr int kObjects = 2000;
  constexpr int kRoutines = 10000;
  constexpr int kEveryFrame = 500;  // of the routines, those that resume every frame
  SceneObject& root = engine.CreateObject("Root");
  for (int i = 0; i < kObjects - 1; ++i) {
    root.AddChild(std::make_unique<SceneObject>("Object")).AddComponent<Spinner>();
  }
  Component& owner = *root.child(0)->component(0);
  for (int i = 0; i < kRoutines; ++i) {
    owner.StartRoutine(i < kEveryFrame ? EveryFrame() : WaitLong(i));
  }
  engine.Tick(1.0 / 60.0);
  for (auto _ : state) engine.Tick(1.0 / 60.0);
  state.counters["objects"] = kObjects;
  state.counters["routines"] = kRoutines;
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
