#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

// Random play of the shipped scenes, held to the game's rules after every frame.
//
// A run starts one scene on a new save (or on a save a returning player has) and plays a
// sequence of actions a player could take: taps on the widgets a finger could press at that
// moment, keys, pad buttons, drags on the steering wheel and the camera, leaving the window,
// waits, a stretch of careful driving into the bay, a fresh start in another scene. A seed makes
// the sequence; the same actions, written out as text, replay it exactly, so a fault found at
// random becomes a fixed case. After each frame every rule of the table is checked.

namespace random_play {

struct Action {
  // PickLevel is a player choosing level `frames` from the level list: the taps that open the
  // list (the pause button, the list's button) and pick the tile and "Play".
  enum class Kind {
    Tap,
    Key,
    Hold,
    Pad,
    Drag,
    LeaveWindow,
    Wait,
    SlowWait,
    Park,
    PickLevel,
    Relaunch
  };
  Kind kind = Kind::Wait;
  std::string what;  // a widget's path, a key, a pad button or a scene
  int32_t frames = 0;
  glm::vec2 from{0.0f};
  glm::vec2 to{0.0f};

  // One line, e.g. "tap Menu/Play", "hold UpArrow 40", "drag 300 200 420 180 20".
  std::string Text() const;
  static std::optional<Action> Parse(const std::string& line);
};

using Actions = std::vector<Action>;

// Actions, one a line.
std::string Write(const Actions& actions);
Actions Read(const std::string& text);

struct Start {
  std::string scene = "Garage";
  bool returningPlayer = false;  // a save that has been through the garage's first start
  int32_t coins = 0;
  int32_t fuel = 100;
  int32_t cans = 0;
  int32_t levelsOpen = 1;

  std::string Text() const;
  static std::optional<Start> Parse(const std::string& line);
};

struct Failure {
  std::string rule;
  std::string detail;
  size_t action = 0;  // index of the action during which the rule broke
  int64_t frame = 0;
};

struct Outcome {
  std::optional<Failure> failure;  // the first rule broken that is not expected to break
  // Rules expected to break (a fault not fixed yet) that broke in this run, each once.
  std::vector<std::string> expectedBroken;
  int64_t frames = 0;
  size_t actionsPlayed = 0;
  size_t checks = 0;   // rule evaluations that held
  int32_t passed = 0;  // levels scored in the run ("TotalPassed" gained)
  int32_t failed = 0;  // and failed
};

// The names of the rules, in table order.
std::vector<std::string> RuleNames();

struct Options {
  // Rules that break today because their fault is not fixed yet: seen and reported, not fatal.
  std::vector<std::string> expectedToBreak;
  // After the actions, a player on the keyboard alone must get back to driving or the garage.
  bool recoverWithKeys = true;
};

// The start and the actions a seed makes: `steps` frames' worth of actions.
Start StartFor(uint64_t seed);

// Plays `actions` from `start`; when `actions` is empty, makes them from `seed` as it goes (each
// chosen for the screen as it is then) until about `steps` frames have run, and hands them back
// in `played`.
Outcome Play(const Start& start, const Actions& actions, const Options& options, uint64_t seed = 0,
             int64_t steps = 0, Actions* played = nullptr);

// The shortest sub-list of `actions` (chunks removed, replayed each time) that still breaks
// `rule`; at most `replays` replays.
Actions Shrink(const Start& start, const Actions& actions, const Options& options,
               const std::string& rule, int replays = 60);

}  // namespace random_play
