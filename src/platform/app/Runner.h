#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

class Engine;

// How `parking` was asked to run.
struct RunOptions {
  bool headless = false;
  bool developer = false;  // cheats and debug keys
  bool touchOnly = false;  // play as on a phone: the touch screen is the only input
  std::string scene = "Garage";
  int64_t frames = -1;  // -1: until asked to quit
  double frameTime = 1.0 / 60.0;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> dump;
  // Save the last frame as a PNG; the frames then step at `frameTime` so that the picture is
  // the same on every run.
  std::optional<std::filesystem::path> screenshot;
  std::filesystem::path assetsDir;
};

// Exit codes besides 0.
constexpr int kExitFailure = 1;
constexpr int kExitBadScene = 2;
constexpr int kExitUsage = 64;

// What the command line asks to be printed on standard output instead of a run (the usage or the
// version); the program then exits with 0.
struct Printout {
  std::string text;
};

// The options, the text asked for, or what is wrong with the command line.
std::variant<RunOptions, Printout, std::string> ParseArguments(int argc, const char* const* argv);
const char* Usage();
// The game's version, set by the build.
const char* Version();

// Opens the store, loads the first scene and runs frames; returns the exit code.
int Run(const RunOptions& options);

// The subsystems of a run with a window: input, the speakers, the UI and the renderer.
void AddPlatform(Engine& engine);

// The scene tree as JSON: every object's path, own active flag, component types, and the content
// of its text component.
std::string DumpScene(const Engine& engine);
