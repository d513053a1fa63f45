// Frame cost of a level scene's game manager: its fixed step (spinner, promotion polling), the
// fuel consumption routine ticking every frame, and reading a remote settings text at the 64 KiB
// cap. Against a 16.7 ms frame these should not show.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "manager/Gamemanager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "promotion/RemoteText.h"
#include "state/SavedKeys.h"
#include "support/TempDir.h"

namespace {

// A store and an engine in a scratch folder, with the log kept quiet.
struct Bench {
  TempDir folder;
  Log::Capture quiet{[](std::string_view) {}};
  std::unique_ptr<Prefs> prefs;
  std::unique_ptr<Engine> engine;
  Gamemanager* manager = nullptr;

  Bench() {
    prefs = std::make_unique<Prefs>(folder.path());
    Prefs::SetCurrent(prefs.get());
    engine = std::make_unique<Engine>(folder.path());
    keys::CarFuel.Set(100);

    auto root = std::make_unique<SceneObject>("Gamemanager");
    manager = &root->AddComponent<Gamemanager>();
    manager->adsmanager.adsAppKey = "house";
    auto add = [&](const char* name) -> SceneObject& {
      return root->AddChild(std::make_unique<SceneObject>(name));
    };
    manager->fuelSystem.FuelSlider = &add("FuelSlider").AddComponent<Image>();
    manager->fuelSystem.FuelText = &add("FuelText").AddComponent<Text>();
    manager->fuelSystem.btnPlusFuel = &add("BtnPlusFuel");
    manager->fuelSystem.cangazFuelbtn = &add("CanFuelButton");
    manager->fadesence.loadingison = true;  // the spinner turns: the busiest fixed step
    for (int i = 0; i < 3; ++i) manager->fadesence.whele.push_back(&add("Wheel"));
    engine->AddRoot(std::move(root));
    engine->Tick(0.02);
  }

  ~Bench() {
    engine.reset();
    Prefs::SetCurrent(nullptr);
    prefs.reset();
  }
};

// One 20 ms frame holding exactly one fixed step.
void BM_ManagerFixedStepFrame(benchmark::State& state) {
  Bench bench;
  const double firstFixed = bench.engine->clock().fixedTime;
  for (auto _ : state) bench.engine->Tick(0.02);
  const double steps = (bench.engine->clock().fixedTime - firstFixed) / 0.02;
  state.counters["fixed_steps_per_frame"] = steps / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ManagerFixedStepFrame)->Unit(benchmark::kMicrosecond);

// The same frame with the fuel routine burning one percent in it: gauge, text and buttons.
void BM_ManagerFrameWithFuelTick(benchmark::State& state) {
  Bench bench;
  Gamemanager& m = *bench.manager;
  m.fuelSystem.FualInterval = 0.02f;
  m.StartRoutine(m.FuelValue());
  int64_t burnt = 0;
  for (auto _ : state) {
    m.fuelSystem.alowdelay = true;
    if (m.fuelSystem.TotalFuel < 1) m.fuelSystem.TotalFuel = 100;
    const int32_t before = m.fuelSystem.TotalFuel;
    bench.engine->Tick(0.02);
    burnt += before - m.fuelSystem.TotalFuel;
  }
  state.counters["percent_burnt_per_frame"] =
      static_cast<double>(burnt) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ManagerFrameWithFuelTick)->Unit(benchmark::kMicrosecond);

// A game manager's text of eight settings padded with ignored lines to 64 KiB.
void BM_ParseRemoteText64KiB(benchmark::State& state) {
  std::string text =
      "http://promo/pic.png\r\nhttp://promo/app\r\n3\r\ntrue\r\nfalse\r\ntrue\r\n320\r\n240";
  while (text.size() < 64 * 1024) text += "\r\nan ignored line of the remote text";
  text.resize(64 * 1024);
  RequistWebtext settings;
  for (auto _ : state) {
    const remote_text::Outcome outcome =
        remote_text::Read<RequistWebtext>(kGamemanagerRemoteLayout, text, settings);
    benchmark::DoNotOptimize(outcome);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseRemoteText64KiB)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
