// Long play with scripted random input in a real window: taps and drags anywhere (the garage's
// panels, the levels, the pause menu), the keys the game answers to, a new window size every few
// seconds, and every 45 seconds the next of the shipped scenes, whatever the taps reached. Prints
// the resident memory each minute; what is asked of it is that the last minute stays within 10 % of
// the end of the first. Run it on a display or under xvfb-run:
//
//   bench_soak [--minutes M] [--no-resize] [--no-scenes]     (10 minutes by default; without the
//                                                             resizes or the scene switches)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>

#include "platform/app/FrameComposer.h"
#include "platform/app/Window.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/input/Input.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "platform/ui/UiSystem.h"
#include "support/TempDir.h"

namespace {

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// One frame's worth of a restless player.
class RandomPlayer {
 public:
  explicit RandomPlayer(Input& input) : input_(input) {}

  void Play() {
    const glm::vec2 screen(static_cast<float>(Screen::width()),
                           static_cast<float>(Screen::height()));
    if (down_) {
      position_ += glm::vec2(Uniform(-20, 20), Uniform(-20, 20));
      input_.MouseMoved(position_);
      if (Chance(0.2)) {
        input_.MouseButton(0, false);
        down_ = false;
      }
    } else if (Chance(0.05)) {
      position_ = {Uniform(0, screen.x), Uniform(0, screen.y)};
      input_.MouseMoved(position_);
      input_.MouseButton(0, true);
      down_ = true;
    }
    static constexpr KeyCode kKeys[] = {KeyCode::UpArrow,    KeyCode::DownArrow, KeyCode::LeftArrow,
                                        KeyCode::RightArrow, KeyCode::Return,    KeyCode::Space,
                                        KeyCode::Escape,     KeyCode::R,         KeyCode::C,
                                        KeyCode::W,          KeyCode::S};
    if (Chance(0.03)) input_.Tap(kKeys[random_() % std::size(kKeys)]);
  }

  glm::ivec2 WindowSize() {
    return {static_cast<int>(Uniform(480, 1600)), static_cast<int>(Uniform(360, 1000))};
  }

 private:
  float Uniform(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random_);
  }
  bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }

  Input& input_;
  std::mt19937 random_{20261224};
  glm::vec2 position_{0.0f};
  bool down_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  double minutes = 10.0;
  bool resizes = true, sceneSwitches = true;
  for (int i = 1; i < argc; ++i) {
    if (i + 1 < argc && std::strcmp(argv[i], "--minutes") == 0) minutes = std::atof(argv[i + 1]);
    if (std::strcmp(argv[i], "--no-resize") == 0) resizes = false;
    if (std::strcmp(argv[i], "--no-scenes") == 0) sceneSwitches = false;
  }
  if (!std::getenv("DISPLAY")) {
    std::puts("no display: run under xvfb-run");
    return 1;
  }
  const Log::Capture quiet([](std::string_view) {});
  Texture::FreePixelsAfterUpload(true);  // as the game does
  std::unique_ptr<Window> window = Window::Open({"Parking soak", 1280, 720, false});
  if (!window) return 1;
  TempDir data;
  Prefs prefs(data.path());
  Prefs::SetCurrent(&prefs);
  {
    Engine engine(PARKING_ASSETS_DIR);
    Input& input = static_cast<Input&>(engine.AddSubsystem(std::make_unique<Input>(engine)));
    engine.AddSubsystem(std::make_unique<AudioSystem>(engine));
    engine.AddSubsystem(std::make_unique<UiSystem>(engine));
    AddRenderer(engine);
    engine.LoadSceneNow("Garage");
    RandomPlayer player(input);
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto nextResize = start, nextReport = start, nextScene = start + std::chrono::seconds(45);
    static constexpr const char* kScenes[] = {"Game", "Day_Scene", "Lot", "Sandbox", "Garage"};
    size_t scene = 0;
    double first = 0.0, last = 0.0;
    for (int minute = 0; Clock::now() - start < std::chrono::duration<double>(minutes * 60.0);) {
      if (!window->PumpEvents(input, nullptr)) break;
      player.Play();
      if (resizes && Clock::now() >= nextResize) {
        const glm::ivec2 size = player.WindowSize();
        Screen::SetResolution(size.x, size.y, false);
        nextResize += std::chrono::seconds(3);
      }
      window->ApplyScreenRequest();
      if (sceneSwitches && Clock::now() >= nextScene) {
        engine.LoadSceneNow(kScenes[scene++ % std::size(kScenes)]);
        nextScene += std::chrono::seconds(45);
      }
      engine.Tick(1.0 / 60.0);
      window->Present();
      if (Clock::now() >= nextReport) {
        last = ResidentMegabytes();
        if (minute == 1) first = last;  // once the first minute has warmed everything up
        std::printf("minute %d: %.1f MB resident, scene %s\n", minute, last,
                    engine.activeSceneName().c_str());
        std::fflush(stdout);
        nextReport += std::chrono::minutes(1);
        ++minute;
      }
    }
    std::printf("last against the end of the first minute: %+.1f %%\n",
                first > 0.0 ? (last / first - 1.0) * 100.0 : 0.0);
  }
  Prefs::SetCurrent(nullptr);
  return 0;
}
