// The windowed frame side by side with a bare SDL+GL window (bench_bare_window), in one run: fps
// and CPU per frame (every thread of the process, the GL driver's included, and the main thread
// alone) and the 3D scene's render scale (the last frame's and the mean) of a level driven into
// its bay at the default quality, pinned to two cores (taskset -c 0,1) and on all cores; at every
// quality level and with dynamic resolution on two cores; the same level with 10× and 100× its
// obstacles, windowed and headless; and the draw calls of a frame of every shipped scene. Run it on
// a display or under xvfb-run; nothing is asserted.
//
//   bench_window_frame [--seconds S]          the whole table
//   bench_window_frame --level T [--headless] [--seconds S] [--quality Q] [--unmerged] [--dynamic]
//                                             one line for the level with T times its obstacles
//                                             (at quality level Q, the default's otherwise;
//                                             static geometry left unmerged: the old renderer;
//                                             the 3D scene's scale set by dynamic resolution
//                                             to hold 60 fps, as the game does)
//   bench_window_frame --draw-calls           one line per shipped scene, merged and unmerged
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bare/ProcessUsage.h"
#include "level/ParkingManager.h"
#include "platform/app/FrameComposer.h"
#include "platform/app/Window.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/QualitySettings.h"
#include "state/SavedKeys.h"
#include "support/GeneratedLevel.h"
#include "support/LevelDriver.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int32_t kLevel = 10;  // cones, parked cars and a barrier
constexpr const char* kScene = "Game";
bool mergeStatics = true;  // --unmerged: every renderer drawn instanced, as before the merge

bool dynamicResolution = false;  // --dynamic: the scale follows the frame times, as in the game

void AddDrawing(Engine& engine) {
  AddRenderer(engine).MergeStaticGeometry(mergeStatics);
  engine.GetOrAddSubsystem<FrameComposer>().SetDynamicResolution(dynamicResolution);
}

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A level scene with its renderer (when windowed), to be started again whenever it has been
// scored.
class Level {
 public:
  Level(const fs::path& assets, Window* window) : assets_(assets), window_(window) { Start(); }
  ~Level() {
    driver_.reset();
    engine_.reset();
    Prefs::SetCurrent(nullptr);
  }

  bool finished() const { return parking_->finished(); }
  void Start() {
    driver_.reset();
    engine_.reset();
    keys::LevelID.Set(kLevel);
    keys::CarFuel.Set(100);
    engine_ = std::make_unique<Engine>(assets_);
    if (window_) AddDrawing(*engine_);
    engine_->LoadSceneNow(kScene);
    parking_ = engine_->FindWithTag("Manager")->GetComponent<ParkingManager>();
    for (int i = 0; i < 30; ++i) engine_->Tick(kFrame);
    driver_ = std::make_unique<LevelDriver>(*engine_);
  }
  void Frame() {
    const auto started = std::chrono::steady_clock::now();
    driver_->Drive();
    engine_->Tick(kFrame);
    if (!window_) return;
    window_->Present();
    engine_->GetOrAddSubsystem<FrameComposer>().FrameTook(Since(started));
  }
  GlRenderer::FrameSettings frameSettings() const {
    const auto* renderer = engine_->FindSubsystem<GlRenderer>();
    return renderer ? renderer->lastFrameSettings() : GlRenderer::FrameSettings{};
  }

 private:
  fs::path assets_;
  Window* window_;
  TempDir data_;
  Prefs prefs_{data_.path()};
  bool current_ = (Prefs::SetCurrent(&prefs_), true);
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<LevelDriver> driver_;
  ParkingManager* parking_ = nullptr;
};

std::unique_ptr<Window> OpenWindow() {
  return Window::Open({"Parking frame benchmark", 1280, 720, false});
}

int PlayLevel(int times, bool headless, double seconds) {
  const Log::Capture quiet([](std::string_view) {});
  std::unique_ptr<Window> window = headless ? nullptr : OpenWindow();
  if (!headless && !window) return 1;
  const GeneratedLevel generated(PARKING_ASSETS_DIR, "Level" + std::to_string(kLevel), times);
  Level level(generated.assets(), window.get());
  for (int i = 0; i < 30; ++i) level.Frame();  // past the first uploads
  // Only the frames count: a scored level's restart (a scene load) stays out of the figures.
  double wall = 0.0, cpu = 0.0, mainThread = 0.0, scales = 0.0;
  long frames = 0, restarts = 0;
  while (wall < seconds) {
    if (level.finished()) {
      level.Start();
      ++restarts;
      continue;
    }
    const auto started = std::chrono::steady_clock::now();
    const double cpuBefore = CpuSeconds(RUSAGE_SELF), mainBefore = CpuSeconds(RUSAGE_THREAD);
    level.Frame();
    cpu += CpuSeconds(RUSAGE_SELF) - cpuBefore;
    mainThread += CpuSeconds(RUSAGE_THREAD) - mainBefore;
    wall += Since(started);
    scales += level.frameSettings().renderScale;
    ++frames;
  }
  const GlRenderer::FrameSettings settings = level.frameSettings();
  const auto perFrame = [&](double seconds) {
    return seconds * 1000.0 / static_cast<double>(frames);
  };
  std::printf(
      "fps %.1f cpu_ms_per_frame %.3f main_thread_ms_per_frame %.3f render_scale %.3f (mean "
      "%.3f) draw_calls %d triangles %lld (shadow %lld) obstacles %d restarts %ld peak_mb %.1f\n",
      static_cast<double>(frames) / wall, perFrame(cpu), perFrame(mainThread),
      static_cast<double>(settings.renderScale), scales / static_cast<double>(frames),
      settings.drawCalls,
      static_cast<long long>(settings.sceneTriangles + settings.shadowTriangles),
      static_cast<long long>(settings.shadowTriangles), generated.obstacles(), restarts,
      PeakMegabytes());
  return 0;
}

// One frame of every shipped scene, and of the level scene at every level.
int DrawCalls() {
  const Log::Capture quiet([](std::string_view) {});
  std::unique_ptr<Window> window = OpenWindow();
  if (!window) return 1;
  TempDir data;
  Prefs prefs(data.path());
  Prefs::SetCurrent(&prefs);
  const auto frame = [&](const std::string& scene, const std::string& label) {
    Engine engine(PARKING_ASSETS_DIR);
    AddDrawing(engine);
    auto& renderer = *engine.FindSubsystem<GlRenderer>();
    engine.LoadSceneNow(scene);
    const auto drawCalls = [&] {
      for (int i = 0; i < 10; ++i) {
        engine.Tick(kFrame);
        window->Present();
      }
      return renderer.lastFrameSettings().drawCalls;
    };
    const int32_t merged = drawCalls();
    renderer.MergeStaticGeometry(false);
    std::printf("%-22s draw calls %d (unmerged %d)\n", label.c_str(), merged, drawCalls());
  };
  for (const char* scene : {"Garage", "Sandbox", "Lot"}) frame(scene, scene);
  for (const char* scene : {"Game", "Day_Scene"}) {
    for (int32_t level = 0; fs::exists(fs::path(PARKING_ASSETS_DIR) / "scenes" / "prefabs" /
                                       ("Level" + std::to_string(level) + ".json"));
         ++level) {
      keys::LevelID.Set(level);
      frame(scene, std::string(scene) + " level " + std::to_string(level));
    }
  }
  Prefs::SetCurrent(nullptr);
  return 0;
}

std::string Run(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char line[512];
    while (fgets(line, sizeof line, pipe)) out += line;
    pclose(pipe);
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out.empty() ? "(failed)" : out;
}

int Table(const std::string& self, double seconds) {
  const std::string bare = (fs::path(self).parent_path() / "bare" / "bench_bare_window").string();
  const std::string time = " --seconds " + std::to_string(seconds);
  const std::string pinned = "taskset -c 0,1 ";
  std::printf("windowed frames at the default quality (%s), 1280 x 720, %.0f s each\n",
              QualitySettings::names[static_cast<size_t>(QualitySettings::EffectiveLevel())].data(),
              seconds);
  struct Row {
    const char* label;
    std::string command;
  };
  const std::vector<Row> rows{
      {"bare window, 2 cores", pinned + bare + time},
      {"level, 2 cores", pinned + self + " --level 1" + time},
      {"level unmerged, 2 cores", pinned + self + " --level 1 --unmerged" + time},
      {"bare window, all cores", bare + time},
      {"level, all cores", self + " --level 1" + time},
      {"level unmerged, all cores", self + " --level 1 --unmerged" + time},
      {"level x10, all cores", self + " --level 10" + time},
      {"level x100, all cores", self + " --level 100" + time},
      {"level x100, 2 cores", pinned + self + " --level 100" + time},
      {"level Very Low, 2 cores", pinned + self + " --level 1 --quality 0" + time},
      {"level Low, 2 cores", pinned + self + " --level 1 --quality 1" + time},
      {"level Medium, 2 cores", pinned + self + " --level 1 --quality 2" + time},
      {"level High, 2 cores", pinned + self + " --level 1 --quality 3" + time},
      {"level Very High, 2 cores", pinned + self + " --level 1 --quality 4" + time},
      {"level Ultra, 2 cores", pinned + self + " --level 1 --quality 5" + time},
      {"level dynamic, 2 cores", pinned + self + " --level 1 --dynamic" + time},
      {"level Ultra dyn, 2 cores", pinned + self + " --level 1 --quality 5 --dynamic" + time},
      {"headless level", self + " --level 1 --headless" + time},
      {"headless level x10", self + " --level 10 --headless" + time},
      {"headless level x100", self + " --level 100 --headless" + time},
  };
  for (const Row& row : rows) {
    std::printf("%-24s %s\n", row.label, Run(row.command).c_str());
    std::fflush(stdout);
  }
  std::printf("%s\n", Run(self + " --draw-calls").c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) {
    std::puts("no display: run under xvfb-run");
    return 1;
  }
  double seconds = 4.0;
  int times = 0;
  bool headless = false, drawCalls = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
    if (arg == "--level" && i + 1 < argc) times = std::atoi(argv[++i]);
    if (arg == "--headless") headless = true;
    if (arg == "--quality" && i + 1 < argc) QualitySettings::SetQualityLevel(std::atoi(argv[++i]));
    if (arg == "--draw-calls") drawCalls = true;
    if (arg == "--unmerged") mergeStatics = false;
    if (arg == "--dynamic") dynamicResolution = true;
  }
  if (drawCalls) return DrawCalls();
  if (times > 0) return PlayLevel(times, headless, seconds);
  return Table(fs::canonical("/proc/self/exe").string(), seconds);
}
