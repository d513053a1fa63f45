// Whole-frame CPU cost of a level scene while the car is driven into the bay through the
// player's controls: engine, physics, UI, the game manager and the parking manager; headless, and
// with the GL renderer drawing into a window (run it on a display or under xvfb-run).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "level/InputSystem.h"
#include "level/ParkingManager.h"
#include "platform/app/Window.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/render/GlRenderer.h"
#include "state/SavedKeys.h"
#include "support/LevelDriver.h"
#include "support/TempDir.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_LevelFrame(benchmark::State& state) {
  const bool rendered = state.range(2) != 0;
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
  const char* scene = state.range(0) == 0 ? "Game" : "Day_Scene";
  const int32_t level = static_cast<int32_t>(state.range(1));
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
    if (rendered) engine->AddSubsystem(std::make_unique<GlRenderer>(*engine));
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
}
// Scene (0 dusk with the keyboard, 1 day with the on-screen controls), level (an open lot, a
// tight reverse bay), drawn (0 headless, 1 into a window).
BENCHMARK(BM_LevelFrame)
    ->Args({0, 0, 0})
    ->Args({0, 11, 0})
    ->Args({1, 11, 0})
    ->Args({1, 0, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
