// Start-up to the first rendered frame of the sandbox, and the game's peak memory while it drives
// the sandbox for two seconds; both on the display (Xvfb where there is none: run this under
// xvfb-run). Goals: under 300 ms and under 120 MB.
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

extern char** environ;

namespace {

struct Run {
  double seconds = 0.0;
  long peakKilobytes = 0;
  int status = -1;
};

// Runs the game with `frames` frames of the sandbox (a fresh save each time) and waits for it.
Run Game(int frames) {
  const std::filesystem::path exe =
      std::filesystem::path(PARKING_ASSETS_DIR).parent_path() / "parking";
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / "parking-startup-bench";
  std::filesystem::remove_all(data);
  std::vector<std::string> args{exe.string(),           "--scene",    "Sandbox",    "--frames",
                                std::to_string(frames), "--data-dir", data.string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", 01, 0);
  const auto started = std::chrono::steady_clock::now();
  pid_t pid = 0;
  Run run;
  if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    run.peakKilobytes = usage.ru_maxrss;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&quiet);
  std::filesystem::remove_all(data);
  return run;
}

}  // namespace

int main() {
  if (!std::getenv("DISPLAY")) {
    std::puts("no display: run under xvfb-run");
    return 1;
  }
  // One frame and out: start-up, the first frame on screen, and the quit that saves.
  std::vector<double> times;
  for (int i = 0; i < 7; ++i) {
    const Run run = Game(1);
    if (run.status != 0) {
      std::printf("the game failed (status %d)\n", run.status);
      return 1;
    }
    times.push_back(run.seconds * 1000.0);
  }
  std::sort(times.begin(), times.end());
  std::printf(
      "start-up to the first sandbox frame (and quit): median %.0f ms, best %.0f ms, worst %.0f "
      "ms\n",
      times[times.size() / 2], times.front(), times.back());
  const Run driving = Game(120);
  std::printf("peak memory of parking --scene Sandbox over 120 frames: %.1f MB\n",
              static_cast<double>(driving.peakKilobytes) / 1024.0);
  return 0;
}
