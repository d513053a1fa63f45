// Whole-frame CPU cost of a level scene, headless, while the car is driven into the bay through
// the player's controls: engine, physics, UI, the game manager and the parking manager.
#include <benchmark/benchmark.h>

#include "level/InputSystem.h"
#include "level/ParkingManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "state/SavedKeys.h"
#include "support/LevelDriver.h"
#include "support/TempDir.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_LevelFrame(benchmark::State& state) {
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
    engine->LoadSceneNow(scene);
    auto& input = *engine->Find("Controls")->GetComponent<InputSystem>();
    auto& car = *engine->FindObjectOfType<CarController>();
    parking = engine->FindWithTag("Manager")->GetComponent<ParkingManager>();
    const Transform& bay = engine->FindWithTag("Manager")->parent()->Find("Bay")->transform();
    for (int i = 0; i < 30; ++i) engine->Tick(kFrame);
    const LevelDriver::Bay target{bay.position(), bay.forward()};
    driver =
        input.controllType == InputType::Keyboard
            ? std::make_unique<LevelDriver>(input, engine->GetOrAddSubsystem<Input>(), car, target)
            : std::make_unique<LevelDriver>(
                  input, *engine->Find("Controls/OnScreen/Wheel")->GetComponent<SteeringWheel>(),
                  *engine->Find("Controls/OnScreen/Gear")->GetComponent<Scrollbar>(), car, target);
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
  }
  driver.reset();
  engine.reset();
  Prefs::SetCurrent(nullptr);
}
// Dusk with the keyboard and day with the on-screen controls; an open lot and a tight reverse bay.
BENCHMARK(BM_LevelFrame)->Args({0, 0})->Args({0, 11})->Args({1, 11})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
