#pragma once

// What the command-line tools share: a scratch save, the game's data folder, the levels of a level
// scene, and one level loaded headless and parked by the planner's pilot through real physics.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/engine/Prefs.h"
#include "platform/pilot/PathPlanner.h"

class CarController;
class Engine;
class Gamemanager;
class ParkingManager;
class SceneObject;

namespace level_drive {

using Json = nlohmann::json;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kSettleFrames = 30;  // the fade clears and the car sits on its springs
constexpr double kGiveUpSeconds = 180.0;
constexpr float kParkingHoldSeconds = 4.0f;  // the car stands in the bay this long to score

// The game's "assets" folder beside the running tool, or "assets" in the working folder.
std::filesystem::path AssetsDir();

Json ReadJson(const std::filesystem::path& file);

// The number of levels in the level loader of assets/scenes/`scene`.json.
int32_t LevelCount(const std::filesystem::path& assets, const std::string& scene);

// A whole number from `low` to `high`, or nothing.
std::optional<int32_t> Whole(const char* text, long low, long high);

// The calling thread's own CPU time, in seconds: what a piece of work cost on one core, whatever
// else the machine is busy with.
double ThreadSeconds();

// A fresh save in a folder of its own, so that the player's save is never touched.
class ScratchStore {
 public:
  explicit ScratchStore(const std::string& tool);
  ~ScratchStore();
  ScratchStore(const ScratchStore&) = delete;
  ScratchStore& operator=(const ScratchStore&) = delete;

 private:
  std::filesystem::path folder_;
  std::optional<Prefs> prefs_;
};

// The save of a player who owns `car`, drives it and has every upgrade of it at `step`.
void BuyInGarage(int32_t car, int32_t step);

// How the pilot's drive went.
struct Drive {
  std::string kind;  // "F", "R", "F-R-F": the stretches forwards and backwards
  PlanStatus plan = PlanStatus::NoPath;
  float planMs = 0.0f;  // CPU time
  int32_t nodes = 0;
  float length = 0.0f;
  int32_t gearChanges = 0;
  float seconds = 0.0f;  // game time from the scene's start until the attempt was over
  int32_t hits = 0;
  bool parked = false;
};

// The level under "LevelID" of a level scene, loaded headless in an engine of its own, on the save
// that is current.
class LevelRun {
 public:
  LevelRun(const std::filesystem::path& assets, const std::string& scene);
  ~LevelRun();
  LevelRun(const LevelRun&) = delete;
  LevelRun& operator=(const LevelRun&) = delete;

  Engine& engine() { return *engine_; }
  ParkingManager& parking() { return *parking_; }
  CarController& car() { return *car_; }
  Gamemanager* manager() const;
  std::string title() const;
  // The clock's seconds (0 without a clock): it counts `seconds`, then 59 for each minute.
  float clockSeconds() const;
  // Whether the level needs steering: its start well off the bay's line or turned from it.
  bool needsSteering() const;

  // Runs the frames in which the fade clears and the car settles.
  void Settle();
  // Plans from where the car stands and drives until the attempt is over or the pilot gives up.
  Drive ParkWithPilot();

 private:
  std::unique_ptr<Engine> engine_;
  ParkingManager* parking_ = nullptr;
  CarController* car_ = nullptr;
  SceneObject* bay_ = nullptr;
};

}  // namespace level_drive
