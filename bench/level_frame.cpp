// Whole-frame CPU cost of a level scene while the car is driven into the bay through the
// player's controls: engine, physics, UI, the game manager and the parking manager; headless, and
// with the GL renderer drawing into a window (run it on a display or under xvfb-run), also at
// each graphics quality level.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "level/InputSystem.h"
#include "level/ParkingManager.h"
#include "platform/app/FrameComposer.h"
#include "platform/app/Window.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/QualitySettings.h"
#include "state/SavedKeys.h"
#include "support/LevelDriver.h"
#include "support/TempDir.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void RunLevelFrames(benchmark::State& state, int64_t sceneIndex, int32_t level, bool rendered) {
  std::unique_ptr<Window> window;
  if (rendered) {
    if (!std::getenv("DISPLAY")) return state.SkipWithError("no display: run under xvfb-run");
    window = Window::Open({"Parking level benchmark", 1280, 720, false});
    if (!window) return state.SkipWithError("no GL 3.3 window on this display");
  }
  const Log::Capture quiet([](std::string_view) {});
  TempDir data;
  Prefs prefs(data.path());
  Prefs::SetCurrent(&prefs);
  const char* scene = sceneIndex == 0 ? "Game" : "Day_Scene";
  std::unique_ptr<Engine> engine;
  std::unique_ptr<LevelDriver> driver;
  ParkingManager* parking = nullptr;
  // Plays the level again whenever it has been scored.
  const auto start = [&] {
    driver.reset();
    engine.reset();
    keys::LevelID.Set(level);
    keys::CarFuel.Set(100);
    engine = std::make_unique<Engine>(PARKING_ASSETS_DIR);
    if (rendered) AddRenderer(*engine);
    engine->LoadSceneNow(scene);
    parking = engine->FindWithTag("Manager")->GetComponent<ParkingManager>();
    for (int i = 0; i < 30; ++i) engine->Tick(kFrame);
    driver = std::make_unique<LevelDriver>(*engine);
  };
  start();
  for (auto _ : state) {
    if (parking->finished()) {
      state.PauseTiming();
      start();
      state.ResumeTiming();
    }
    driver->Drive();
    engine->Tick(kFrame);
    if (window) window->Present();
  }
  driver.reset();
  engine.reset();
  Prefs::SetCurrent(nullptr);
  // Game seconds per wall second: headless, how much faster than real time a level plays.
  state.counters["game_s_per_wall_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
}

void BM_LevelFrame(benchmark::State& state) {
  RunLevelFrames(state, state.range(0), static_cast<int32_t>(state.range(1)), state.range(2) != 0);
}

// The day scene's open lot drawn into a 1280 × 720 window at one quality level.
void BM_WindowedFrameAtQuality(benchmark::State& state) {
  const int32_t previous = QualitySettings::GetQualityLevel();
  const auto quality = static_cast<int32_t>(state.range(0));
  QualitySettings::SetQualityLevel(quality, true);
  state.SetLabel(std::string(QualitySettings::names[static_cast<size_t>(quality)]));
  RunLevelFrames(state, 1, 0, true);
  QualitySettings::SetQualityLevel(previous, true);
}

// Scene (0 dusk with the keyboard, 1 day with the on-screen controls), level (an open lot, a
// tight reverse bay), drawn (0 headless, 1 into a window).
BENCHMARK(BM_LevelFrame)
    ->Args({0, 0, 0})
    ->Args({0, 11, 0})
    ->Args({1, 11, 0})
    ->Args({1, 0, 1})
    ->Unit(benchmark::kMicrosecond);
// The GL driver may draw on threads of its own: wall time is the frame's cost.
BENCHMARK(BM_WindowedFrameAtQuality)
    ->DenseRange(0, 5)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
