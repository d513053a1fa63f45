// Headless simulation speed where the level validator, the economy tool and the random player
// spend their time: every level of a level scene parked by the planner's pilot through real
// physics, 60 frames per second of game time, one core. Only the drives are timed, with the
// pilot's replans on the way (not the scene loads, the settling frames or the first plan): game
// seconds per second of the thread's own CPU time (the machine's other work does not count),
// beside the goal of 2,000 in the same run.
#include <benchmark/benchmark.h>

#include <exception>
#include <string>

#include "common/LevelDrive.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "state/SavedKeys.h"

namespace {

constexpr double kGoal = 2000.0;  // game seconds per wall second

struct Driven {
  double gameSeconds = 0.0;
  double cpuSeconds = 0.0;
  int32_t parked = 0;
};

void DriveLevel(const std::string& scene, int32_t level, Driven& driven) {
  level_drive::ScratchStore store("bench-headless-speed");
  keys::LevelID.Set(level);
  keys::CarFuel.Set(100);
  level_drive::LevelRun run(PARKING_ASSETS_DIR, scene);
  run.Settle();
  const double settled = run.engine().clock().time;
  const double began = level_drive::ThreadSeconds();
  const level_drive::Drive drive = run.ParkWithPilot();
  driven.cpuSeconds += level_drive::ThreadSeconds() - began - drive.planMs / 1000.0;
  driven.gameSeconds += drive.seconds - settled;
  driven.parked += drive.parked ? 1 : 0;
}

void BM_PilotDrives(benchmark::State& state, const std::string& scene) {
  const Log::Capture quiet([](std::string_view) {});
  const int32_t levels = level_drive::LevelCount(PARKING_ASSETS_DIR, scene);
  Driven driven;
  for (auto _ : state) {
    try {
      for (int32_t level = 0; level < levels; ++level) DriveLevel(scene, level, driven);
    } catch (const std::exception& error) {
      return state.SkipWithError(error.what());
    }
  }
  state.counters["game_s"] = driven.gameSeconds;
  state.counters["game_s_per_cpu_s"] = driven.gameSeconds / driven.cpuSeconds;
  state.counters["goal"] = kGoal;
  state.counters["parked"] = driven.parked;
}
BENCHMARK_CAPTURE(BM_PilotDrives, dusk, std::string("Game"))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_PilotDrives, day, std::string("Day_Scene"))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
