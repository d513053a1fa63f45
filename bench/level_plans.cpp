// The motion planner on the shipped levels: the time to plan each level of the dusk level scene
// from its start to its bay, on one core, beside the goal of 50 ms each, and the level validator's
// whole run over both level scenes, planning and driving every level through physics.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/car/CarController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/pilot/PathPlanner.h"
#include "state/SavedKeys.h"
#include "support/TempDir.h"

namespace {

constexpr int32_t kLevels = 30;
constexpr double kGoalMilliseconds = 50.0;  // a level's plan on one core
constexpr double kFrame = 1.0 / 60.0;

void BM_PlanLevel(benchmark::State& state) {
  const auto level = static_cast<int32_t>(state.range(0));
  const Log::Capture quiet([](std::string_view) {});
  TempDir data;
  Prefs prefs(data.path());
  Prefs::SetCurrent(&prefs);
  keys::LevelID.Set(level);
  Engine engine(PARKING_ASSETS_DIR);
  if (!engine.LoadSceneNow("Game")) return state.SkipWithError("the level scene was refused");
  for (int i = 0; i < 30; ++i) engine.Tick(kFrame);
  auto& car = *engine.FindObjectOfType<CarController>();
  const CarPose start = CarPose::Of(car.transform());
  const CarPose bay =
      CarPose::Of(engine.FindWithTag("Manager")->parent()->Find("Bay")->transform());
  const LotMap lot = LotMap::Of(engine, car.sceneObject());
  PathPlanner::Settings settings;
  settings.maxMilliseconds = 0;
  const PathPlanner planner(CarShape::Of(car), settings);
  PlanResult plan;
  for (auto _ : state) {
    plan = planner.Plan(lot, start, bay);
    benchmark::DoNotOptimize(plan);
  }
  state.counters["nodes"] = plan.nodes;
  state.counters["metres"] = plan.path.length();
  state.counters["found"] = plan.status == PlanStatus::Found;
  state.counters["goal_ms"] = kGoalMilliseconds;
  Prefs::SetCurrent(nullptr);
}
BENCHMARK(BM_PlanLevel)->DenseRange(0, kLevels - 1)->Unit(benchmark::kMillisecond);

// The validator as a level designer runs it: both scenes, every level.
void BM_ValidatorRun(benchmark::State& state) {
  const std::string command = PARKING_BINARY_DIR "/parking-levels > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) return state.SkipWithError("a level did not pass");
  }
}
BENCHMARK(BM_ValidatorRun)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
