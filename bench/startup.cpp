// Start-up to the first rendered frame of the sandbox, start-up to a garage that answers a click
// (a new save's consent closed by a click on its button), and the game's peak memory while it
// drives the sandbox for two seconds, each beside a bare SDL+GL window (bench_bare_window)
// started the same way in the same run; on the display (Xvfb where there is none: run this under
// xvfb-run). Goals: start-up within 1.3 times the bare window's first frame. The CPU time of the
// same starts is printed too: on a machine that others load it says more than the wall clock.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bare/ProcessUsage.h"
#include "platform/app/Runner.h"
#include "platform/app/Window.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

struct Start {
  double seconds = 0.0;
  double cpuSeconds = 0.0;  // user and system, all threads
  long peakKilobytes = 0;
  int status = -1;
};

const std::filesystem::path kBuild = std::filesystem::path(PARKING_ASSETS_DIR).parent_path();

// Runs a program and waits for it.
Start Spawn(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", 01, 0);
  const auto started = std::chrono::steady_clock::now();
  pid_t pid = 0;
  Start run;
  if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    run.peakKilobytes = usage.ru_maxrss;
    run.cpuSeconds = CpuSeconds(usage);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&quiet);
  return run;
}

// The game with `frames` frames of the sandbox, on a fresh save.
Start Game(int frames) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / "parking-startup-bench";
  std::filesystem::remove_all(data);
  const Start run = Spawn({(kBuild / "parking").string(), "--scene", "Sandbox", "--frames",
                           std::to_string(frames), "--data-dir", data.string()});
  std::filesystem::remove_all(data);
  return run;
}

// This program again, as the game that starts into the garage and is clicked.
Start AnsweringGarage(int) {
  return Spawn({"/proc/self/exe", "--answering-garage"});
}

// The game's own start (window, engine, platform, garage), then a click on the consent's button
// as soon as it is laid out; exits the moment the consent has closed, skipping the teardown.
int StartAndClickTheGarage() {
  const TempDir data;
  Prefs prefs(data.path());
  Prefs::SetCurrent(&prefs);
  std::unique_ptr<Window> window = Window::Open({});
  if (!window) return 1;
  Engine engine(PARKING_ASSETS_DIR);
  AddPlatform(engine);
  if (!engine.LoadSceneNow("Garage")) return 1;
  Input& input = engine.GetOrAddSubsystem<Input>();
  const SceneObject* consent = engine.Find("Menu/Consent");
  const SceneObject* accept = engine.Find("Menu/Consent/Accept");
  if (!consent || !accept) return 1;
  for (int frame = 0; frame < 600 && window->PumpEvents(input, nullptr); ++frame) {
    if (frame == 1) {
      input.MouseMoved(accept->GetComponent<RectTransform>()->placed().At({0.5f, 0.5f}));
      input.MouseButton(0, true);
    }
    if (frame == 2) input.MouseButton(0, false);
    engine.Tick(1.0 / 60.0);
    window->Present();
    if (!consent->activeInHierarchy()) std::_Exit(0);
  }
  return 1;
}

Start Bare(int frames) {
  return Spawn({(kBuild / "bench" / "bare" / "bench_bare_window").string(), "--frames",
                std::to_string(frames)});
}

struct Figures {
  double median = 0.0, best = 0.0, worst = 0.0;
};

Figures Spread(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], values.front(), values.back()};
}

// Of seven starts, in milliseconds: the wall clock's and the CPU's figures; empty when one failed.
std::vector<Figures> StartTimes(Start (*start)(int)) {
  std::vector<double> wall, cpu;
  for (int i = 0; i < 7; ++i) {
    const Start run = start(1);
    if (run.status != 0) return {};
    wall.push_back(run.seconds * 1000.0);
    cpu.push_back(run.cpuSeconds * 1000.0);
  }
  return {Spread(wall), Spread(cpu)};
}

void PrintSideBySide(const char* what, const Figures& game, const Figures& bare) {
  std::printf(
      "%s: game median %.0f ms (best %.0f, worst %.0f), bare window median %.0f ms (best %.0f, "
      "worst %.0f): %.2fx\n",
      what, game.median, game.best, game.worst, bare.median, bare.best, bare.worst,
      game.median / bare.median);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--answering-garage") return StartAndClickTheGarage();
  if (!std::getenv("DISPLAY")) {
    std::puts("no display: run under xvfb-run");
    return 1;
  }
  // One frame and out: start-up, the first frame on screen, and the quit (that saves).
  const std::vector<Figures> bare = StartTimes(Bare);
  const std::vector<Figures> game = StartTimes(Game);
  const std::vector<Figures> garage = StartTimes(AnsweringGarage);
  if (bare.empty() || game.empty() || garage.empty()) {
    std::puts(bare.empty() ? "the bare window failed" : "the game failed");
    return 1;
  }
  PrintSideBySide("start-up to the first frame", game[0], bare[0]);
  PrintSideBySide("CPU time of the same starts", game[1], bare[1]);
  PrintSideBySide("start-up to a garage that answers a click", garage[0], bare[0]);
  PrintSideBySide("CPU time of the same starts", garage[1], bare[1]);
  const Start driving = Game(120);
  const Start still = Bare(120);
  std::printf(
      "peak memory over 120 frames: game (sandbox) %.1f MB, bare window %.1f MB: %.2fx\n",
      static_cast<double>(driving.peakKilobytes) / 1024.0,
      static_cast<double>(still.peakKilobytes) / 1024.0,
      static_cast<double>(driving.peakKilobytes) / static_cast<double>(still.peakKilobytes));
  return 0;
}
