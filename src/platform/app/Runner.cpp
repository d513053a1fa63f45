/*
 * Turns the command line into options and carries out one run of the game with them. Run opens the
 * preferences store, then the window if one is wanted, then the engine and its first scene, and
 * hands over to the windowed or the headless loop. Both loops ask Finished before each frame,
 * which joins the signal handler's flag, the game's own quit request and the frame limit.
 * Afterwards the store is saved while the engine still stands, and engine, window and store go in
 * that order.
 */
#include "platform/app/Runner.h"

#include <stb_image_write.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstring>
#include <exception>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string_view>
#include <thread>

#include "platform/app/Application.h"
#include "platform/app/FrameComposer.h"
#include "platform/app/Window.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ExecutableFolder.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/input/Input.h"
#include "platform/render/GlRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace {

std::atomic<bool> quitRequested{false};
// Set once the store's writer has committed everything the run wrote: from then on, ending the
// process at once loses nothing.
std::atomic<bool> storeSaved{false};
// An atomic that used a lock could hang the handler, if the signal interrupted the very thread
// holding that lock.
static_assert(std::atomic<bool>::is_always_lock_free, "read and written in a signal handler");

// The first signal asks the frame loop to quit cleanly. A second one, or one that comes while a
// large scene is torn down after the store is saved, ends the process at once: whoever sends it
// must never be kept waiting. Only async-signal-safe calls here.
void RequestQuit(int signal) {
  if (storeSaved) ::_exit(0);
  // The exchange returns the old value, so the first signal only sets the flag. A second SIGINT
  // (2) ends with the customary status 130.
  if (quitRequested.exchange(true)) ::_exit(128 + signal);
}

void SaveBeforeTeardown(Prefs& prefs) {
  // The order matters: if the flag were set before the writer is done, a signal could end the
  // process with writes still pending.
  prefs.Flush();
  prefs.WaitForWriter();
  storeSaved = true;
}

template <class Number>
bool ParseNumber(std::string_view text, Number& out) {
  // The whole text must be the number: "12x" fails because parsing stops at the x, and empty or
  // out-of-range text fails through the error code.
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

std::filesystem::path DefaultAssetsDir() {
  // The fallback is a relative path, so it depends on the working directory.
  return FindDataFolder("assets").value_or("assets");
}

void WriteDump(const Engine& engine, const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << DumpScene(engine) << '\n';
  // A file that could not be opened leaves the stream failed, so this one check covers that case
  // too.
  if (!out) Log::Write("cannot write the scene dump to " + file.string());
}

// A negative frame count sets no limit. With 3, frames 0, 1 and 2 run; with 0, none does.
bool Finished(const RunOptions& options, int64_t frame) {
  return quitRequested || Application::quitRequested() ||
         (options.frames >= 0 && frame >= options.frames);
}

void RunHeadless(Engine& engine, const RunOptions& options) {
  // Nothing sleeps here: each tick advances by the fixed frame time, however long it really took.
  for (int64_t frame = 0; !Finished(options, frame); ++frame) engine.Tick(options.frameTime);
}

void SaveScreenshot(const GlRenderer& renderer, const std::filesystem::path& file) {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;
  renderer.ReadPixels(width, height, rgba);
  if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
    Log::Write("cannot write the screenshot to " + file.string());
  }
}

double Seconds(std::chrono::steady_clock::duration span) {
  return std::chrono::duration<double>(span).count();
}

// The window's loop: events, the frame, the picture. Frames are paced to the game's target frame
// rate when it sets one (and by vsync otherwise), except for screenshots, which step at the fixed
// frame time and keep the 3D scene at the quality level's scale (the same picture every run);
// otherwise dynamic resolution follows what each frame took besides the pacing sleep.
void RunWindowed(Engine& engine, Window& window, const RunOptions& options) {
  using Clock = std::chrono::steady_clock;
  Input& input = engine.GetOrAddSubsystem<Input>();
  input.SetKeyLabeler(&Window::KeyLabel);
  AudioSystem* audio = engine.FindSubsystem<AudioSystem>();
  const GlRenderer* renderer = engine.FindSubsystem<GlRenderer>();
  FrameComposer& composer = engine.GetOrAddSubsystem<FrameComposer>();
  composer.SetDynamicResolution(!options.screenshot);
  auto last = Clock::now();
  for (int64_t frame = 0; !Finished(options, frame); ++frame) {
    const auto begun = Clock::now();
    if (!window.PumpEvents(input, audio)) break;
    window.ApplyScreenRequest();
    // Measured apart from the rest, so that the pacing sleep below stays out of the frame's cost.
    // With 2 ms of events, 8 ms of sleep and 9 ms for tick and picture, FrameTook gets 11 ms.
    const auto events = Clock::now() - begun;
    const int target = engine.clock().targetFrameRate;
    if (target > 0 || !window.vsync()) {
      // Without vsync or a target the fixed frame time sets the pace, or the loop would spin
      // freely.
      const double frameTime = target > 0 ? 1.0 / target : options.frameTime;
      // Counted from the last tick's start; when that moment has already passed, the call returns
      // at once. As `last` is then set to the real time, a late frame is not made up by shorter
      // ones.
      std::this_thread::sleep_until(last + std::chrono::duration<double>(frameTime));
    }
    const auto now = Clock::now();
    engine.Tick(options.screenshot ? options.frameTime : Seconds(now - last));
    last = now;
    // Taken on the last frame (index 9 for --frames 10), after the tick and before Present, since
    // a buffer swap may leave the back buffer's contents undefined.
    if (options.screenshot && frame + 1 == options.frames)
      SaveScreenshot(*renderer, *options.screenshot);
    window.Present();
    composer.FrameTook(Seconds(events + (Clock::now() - now)));
  }
}

using Problem = std::optional<std::string>;  // what is wrong with an option's value, if anything

// The options that take a value, and how each sets it.
struct ValueOption {
  std::string_view name;
  // Returns nothing when the value was accepted, else the message for the user.
  Problem (*set)(RunOptions& options, std::string_view value);
};

// The lambdas capture nothing, so they convert to plain function pointers and the table can be
// constexpr. Usage is written by hand, so a new entry needs a mention there too.
constexpr ValueOption kValueOptions[] = {
    {"--scene",
     [](RunOptions& options, std::string_view value) -> Problem {
       options.scene = value;
       return std::nullopt;
     }},
    {"--frames",
     [](RunOptions& options, std::string_view value) -> Problem {
       // Negative numbers are refused because the loops read them as no limit.
       if (ParseNumber(value, options.frames) && options.frames >= 0) return std::nullopt;
       return "--frames expects a whole number of frames";
     }},
    {"--dt",
     [](RunOptions& options, std::string_view value) -> Problem {
       // 0 is refused and 10 accepted. The comparisons also turn away "nan" and "inf", which parse
       // as numbers.
       if (ParseNumber(value, options.frameTime) && options.frameTime > 0.0 &&
           options.frameTime <= 10.0)
         return std::nullopt;
       return "--dt expects seconds between 0 and 10";
     }},
    {"--data-dir",
     [](RunOptions& options, std::string_view value) -> Problem {
       options.dataDir = std::filesystem::path(value);
       return std::nullopt;
     }},
    {"--dump",
     [](RunOptions& options, std::string_view value) -> Problem {
       options.dump = std::filesystem::path(value);
       return std::nullopt;
     }},
    {"--screenshot",
     [](RunOptions& options, std::string_view value) -> Problem {
       options.screenshot = std::filesystem::path(value);
       return std::nullopt;
     }},
};

const ValueOption* FindValueOption(std::string_view name) {
  for (const ValueOption& option : kValueOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// The switches that take no value; null for any other name.
bool* Switch(RunOptions& options, std::string_view name) {
  if (name == "--headless") return &options.headless;
  if (name == "--dev") return &options.developer;
  if (name == "--touch") return &options.touchOnly;
  return nullptr;
}

}  // namespace

// Run calls this only when there is a window, so code that also runs headless cannot count on
// these subsystems.
void AddPlatform(Engine& engine) {
  engine.AddSubsystem(std::make_unique<Input>(engine));
  engine.AddSubsystem(AudioSystem::OpenSpeakers(engine));
  engine.AddSubsystem(std::make_unique<UiSystem>(engine));
  AddRenderer(engine);
}

const char* Usage() {
  return "usage: parking [--headless] [--scene NAME] [--frames N] [--dt SECONDS]\n"
         "               [--data-dir DIR] [--dump FILE] [--screenshot FILE] [--dev] [--touch]\n"
         "       parking --help | --version\n"
         "An option's value follows it or is joined to it by '=' (--scene=Sandbox).\n";
}

const char* Version() {
  return PARKING_VERSION;
}

// Answers with the options, a text to print, or an error message. The first argument that settles
// the matter wins: "--frames x --help" reports the bad number, the reverse order prints the help.
// A repeated option overwrites the earlier value.
std::variant<RunOptions, Printout, std::string> ParseArguments(int argc, const char* const* argv) {
  RunOptions options;
  options.assetsDir = DefaultAssetsDir();
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") return Printout{Usage()};
    if (arg == "--version") return Printout{std::string("parking ").append(Version()) + "\n"};
    // Only the first '=' splits: "--scene=a=b" gives the name "--scene" and the value "a=b".
    // Without one, npos makes the name the whole argument.
    const size_t equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
    const std::string_view name = arg.substr(0, equals);
    if (bool* on = Switch(options, name)) {
      if (equals != std::string_view::npos) return std::string(name) + " takes no value";
      *on = true;
      continue;
    }
    const ValueOption* option = FindValueOption(name);
    if (!option) return "unknown option " + std::string(name);
    std::string_view value;
    if (equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < argc) {
      // Takes the next argument as it stands, even one that begins with dashes, and steps over it.
      value = argv[++i];
    } else {
      return std::string(arg) + " needs a value";
    }
    if (Problem problem = option->set(options, value)) return *std::move(problem);
  }
  // Checked after the loop, because the options may come in any order.
  if (options.screenshot && options.headless)
    return "--screenshot needs the window, not --headless";
  // With no positive frame count there is no last frame at which RunWindowed could take the
  // picture.
  if (options.screenshot && options.frames <= 0) return "--screenshot needs --frames N (1 or more)";
  return options;
}

int Run(const RunOptions& options) {
  std::unique_ptr<Prefs> prefs;
  try {
    prefs = std::make_unique<Prefs>(options.dataDir.value_or(Prefs::DefaultFolder()));
  } catch (const std::exception& e) {
    Log::Write(std::string("cannot open the preferences store: ") + e.what());
    return kExitFailure;
  }
  // The store belongs to this function, so each return below clears the current pointer first, or
  // it would dangle.
  Prefs::SetCurrent(prefs.get());
  // Reset in case an earlier run in this process left it set; a signal would then end this run
  // without saving.
  storeSaved = false;
  Application::setDeveloperMode(options.developer);
  int exitCode = 0;
  {
    // The window (and its GL context) outlives the engine, whose renderer uses it.
    std::unique_ptr<Window> window;
    if (!options.headless && !(window = Window::Open({}))) {
      Prefs::SetCurrent(nullptr);
      return kExitFailure;
    }
    Engine engine(options.assetsDir);
    if (window) AddPlatform(engine);
    // Added on demand, since a headless engine has not been given an Input by AddPlatform.
    if (options.touchOnly) engine.GetOrAddSubsystem<Input>().SetTouchOnlyDevice(true);
    if (!engine.LoadSceneNow(options.scene)) {
      exitCode = kExitBadScene;
    } else {
      // Installed only once the scene is loaded; until then a signal keeps the effect it had
      // before, as no loop is there to notice the flag.
      std::signal(SIGINT, RequestQuit);
      std::signal(SIGTERM, RequestQuit);
      if (window) {
        RunWindowed(engine, *window, options);
      } else {
        RunHeadless(engine, options);
      }
      if (options.dump) WriteDump(engine, *options.dump);
      // From here on a signal ends the process at once with status 0, which cuts short the
      // teardown at the end of this block.
      SaveBeforeTeardown(*prefs);
    }
  }
  // Comes after the block, so that objects destroyed with the engine still find the store.
  Prefs::SetCurrent(nullptr);
  return exitCode;
}

std::string DumpScene(const Engine& engine) {
  nlohmann::json objects = nlohmann::json::array();
  engine.ForEachObject([&](SceneObject& object) {
    // This is the object's own flag, so a child of a hidden panel can still be listed as active.
    nlohmann::json entry{{"path", object.path()}, {"active", object.activeSelf()}};
    nlohmann::json components = nlohmann::json::array();
    for (size_t i = 0; i < object.componentCount(); ++i) {
      components.push_back(object.component(i)->typeName());
    }
    entry["components"] = std::move(components);
    // Objects without a Text component have no "text" entry at all, which tells them from those
    // whose text is empty.
    if (const Text* text = object.GetComponent<Text>()) entry["text"] = text->text();
    objects.push_back(std::move(entry));
    return false;
  });
  return nlohmann::json{{"scene", engine.activeSceneName()}, {"objects", std::move(objects)}}.dump(
      2);
}
