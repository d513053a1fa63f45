// Scenes up to the object limit: the sandbox lot with N cones (three objects and a body each) on
// a grid. Prints, per count, how long the scene takes to load, the frame while every cone is
// awake (the first second), and the frame once the cones have come to rest; headless, and drawn
// into a 1280 × 720 window (run it on a display or under xvfb-run).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/app/FrameComposer.h"
#include "platform/app/Window.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/render/GlRenderer.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kSpacing = 1.2f;  // metres between cones
constexpr int kAwakeFrames = 60;
constexpr int kSettleFrames = 240;  // resting bodies fall asleep after two seconds

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The shipped assets, linked, with scenes/ConeField.json added: the sandbox and `cones` cones.
class ConeFieldAssets {
 public:
  explicit ConeFieldAssets(int cones) {
    const fs::path shipped = PARKING_ASSETS_DIR;
    for (const auto& entry : fs::directory_iterator(shipped)) {
      if (entry.path().filename() != "scenes")
        fs::create_symlink(entry.path(), Root() / entry.path().filename());
    }
    fs::create_directories(Root() / "scenes");
    for (const auto& entry : fs::directory_iterator(shipped / "scenes")) {
      fs::create_symlink(entry.path(), Root() / "scenes" / entry.path().filename());
    }
    nlohmann::ordered_json scene;
    std::ifstream(shipped / "scenes" / "Sandbox.json") >> scene;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(cones))));
    for (nlohmann::ordered_json& object : scene["objects"]) {
      if (object.value("name", "") == "Ground") object["components"][0]["size"] = {400, 1, 400};
      if (object.value("name", "") != "Obstacles") continue;
      for (int i = 0; i < cones; ++i) {
        const float x = (static_cast<float>(i % side) - static_cast<float>(side) / 2) * kSpacing;
        const float z = 20.0f + static_cast<float>(i / side) * kSpacing;
        object["children"].push_back(
            {{"prefab", "Cone"}, {"name", "Cone" + std::to_string(i)}, {"position", {x, 0, z}}});
      }
    }
    std::ofstream(Root() / "scenes" / "ConeField.json") << scene.dump();
  }

  fs::path Root() const { return dir_.path(); }

 private:
  TempDir dir_;
};

void BM_ConeField(benchmark::State& state) {
  const int cones = static_cast<int>(state.range(0));
  const bool rendered = state.range(1) != 0;
  std::unique_ptr<Window> window;
  if (rendered) {
    if (!std::getenv("DISPLAY")) return state.SkipWithError("no display: run under xvfb-run");
    window = Window::Open({"Parking cone field benchmark", 1280, 720, false});
    if (!window) return state.SkipWithError("no GL 3.3 window on this display");
  }
  const Log::Capture quiet([](std::string_view) {});
  const ConeFieldAssets assets(cones);
  TempDir data;
  Prefs prefs(data.path());
  Prefs::SetCurrent(&prefs);
  {
    Engine engine(assets.Root());
    if (rendered) AddRenderer(engine);
    const auto frame = [&] {
      engine.Tick(kFrame);
      if (window) window->Present();
    };
    Clock::time_point start = Clock::now();
    if (!engine.LoadSceneNow("ConeField")) {
      Prefs::SetCurrent(nullptr);
      return state.SkipWithError("the cone field was refused");
    }
    frame();
    state.counters["load_s"] = SecondsSince(start);
    start = Clock::now();
    for (int i = 0; i < kAwakeFrames; ++i) frame();
    state.counters["awake_fps"] = kAwakeFrames / SecondsSince(start);
    for (int i = 0; i < kSettleFrames; ++i) frame();
    for (auto _ : state) frame();
  }
  Prefs::SetCurrent(nullptr);
  state.counters["resting_fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Cones, drawn (0 headless, 1 into a window). The GL driver may draw on threads of its own: wall
// time is the frame's cost.
BENCHMARK(BM_ConeField)
    ->ArgsProduct({{1000, 5000, 20000, 32000}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
