// Proves every level can be parked: loads each level of the level scenes, plans a way from the
// car's start to the bay, drives it headless through real physics with the car's own controls and
// prints one line per level. What a level designer runs after editing a level, and what a car's
// designer runs for each car and tuning.
//
//   parking-levels [--scene NAME]... [--level N] [--car PREFAB] [--tuning FILE]
//                  [--garage-car N] [--upgrades STEP] [--log]
//
//   --scene NAME   a level scene to check (repeatable; default: "Game" and "Day_Scene")
//   --level N      only level N (0-based)
//   --car PREFAB   drive with the tuning of the CarController in assets/scenes/prefabs/PREFAB.json
//   --tuning FILE  then lay a JSON object of tuning fields over it, e.g. {"maxSteerAngle": 30}
//   --garage-car N drive the garage's car N (0 the hatchback … 3 the van) with its own body,
//                  size and tuning, as a player who bought it would
//   --upgrades STEP with every upgrade of that car at STEP (0 to 3; default 0)
//   --log          print the game's diagnostic lines too
//
// A level passes when the car is parked and scored with no hit and, on a timed level, with at
// least a quarter of the clock left. Exit status: 0 when every level passes, 1 when one does not,
// 2 when a scene or a file cannot be read, 64 for a bad command line.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/LevelDrive.h"
#include "garage/CarCatalogue.h"
#include "platform/car/CarController.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Log.h"
#include "state/SavedKeys.h"

namespace {

using level_drive::Json;

constexpr int kAllPass = 0;
constexpr int kSomeFail = 1;
constexpr int kCannotRead = 2;
constexpr int kUsage = 64;

constexpr float kClockShare = 0.75f;  // of a timed level's clock the drive may use

struct Options {
  std::vector<std::string> scenes;
  int level = -1;
  std::optional<CarTuning> carTuning;  // from --car
  std::optional<Json> tuningFields;    // from --tuning, laid over the car's
  std::string tuningFile;
  int32_t garageCar = 0;
  int32_t upgrades = 0;
  bool log = false;
};

struct Outcome {
  std::string title;
  level_drive::Drive drive;
  float limit = 0.0f;  // 0: no clock
  bool steering = false;

  bool passed() const {
    return drive.parked && drive.hits == 0 &&
           (limit <= 0.0f || drive.seconds <= kClockShare * limit);
  }
};

void LayTuning(const Json& json, const std::string& file, CarTuning& tuning) {
  FieldReader reader(file, "", nullptr, nullptr);
  FieldCodec<CarTuning>::Read(json, tuning, reader);
}

// The tuning of the CarController in a car prefab.
CarTuning PrefabTuning(const std::filesystem::path& file) {
  const Json prefab = level_drive::ReadJson(file);
  CarTuning tuning;
  for (const Json& component : prefab.value("components", Json::array())) {
    if (component.value("type", "") == "CarController" && component.contains("tuning")) {
      LayTuning(component["tuning"], file.string(), tuning);
      return tuning;
    }
  }
  throw std::runtime_error(file.string() + " has no CarController tuning");
}

Outcome Play(const std::filesystem::path& assets, const std::string& scene, int32_t level,
             const Options& options) {
  level_drive::ScratchStore store("parking-levels");
  level_drive::BuyInGarage(options.garageCar, options.upgrades);
  keys::LevelID.Set(level);
  keys::CarFuel.Set(100);
  level_drive::LevelRun run(assets, scene);
  CarController& car = run.car();
  if (options.carTuning) car.tuning = *options.carTuning;
  if (options.tuningFields) LayTuning(*options.tuningFields, options.tuningFile, car.tuning);
  if (options.carTuning || options.tuningFields) car.Refit();  // new suspension and tyres
  Outcome outcome;
  outcome.title = run.title();
  outcome.limit = run.clockSeconds();
  run.Settle();
  outcome.steering = run.needsSteering();
  outcome.drive = run.ParkWithPilot();
  return outcome;
}

std::string Verdict(const Outcome& o) {
  if (o.drive.plan != PlanStatus::Found)
    return "FAIL: " + std::string(PlanStatusText(o.drive.plan));
  if (!o.drive.parked) return "FAIL: not parked";
  if (o.drive.hits > 0) return "FAIL: hit";
  if (!o.passed()) return "FAIL: over 3/4 of the clock";
  return "pass";
}

void PrintRow(const std::string& scene, int32_t level, const Outcome& o) {
  char limit[16] = "-";
  if (o.limit > 0.0f) std::snprintf(limit, sizeof limit, "%.0f", o.limit);
  const level_drive::Drive& d = o.drive;
  std::printf("%-10s %5d  %-22s %-8s %7.1f %5d %7.1f %6s %4d %7.1f %6d  %s\n", scene.c_str(), level,
              o.title.c_str(), d.kind.c_str(), d.length, d.gearChanges, d.seconds, limit, d.hits,
              d.planMs, d.nodes, Verdict(o).c_str());
}

int Usage(const char* why) {
  std::fprintf(stderr,
               "%s\nusage: parking-levels [--scene NAME]... [--level N] [--car PREFAB] "
               "[--tuning FILE] [--garage-car N] [--upgrades STEP] [--log]\n",
               why);
  return kUsage;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path assets = level_drive::AssetsDir();
  Options options;
  std::optional<std::string> carPrefab;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--log") {
      options.log = true;
    } else if (arg == "--scene" && hasValue) {
      options.scenes.push_back(argv[++i]);
    } else if (arg == "--level" && hasValue) {
      const std::optional<int32_t> n = level_drive::Whole(argv[++i], 0, 10000);
      if (!n) return Usage("--level takes a level index");
      options.level = *n;
    } else if (arg == "--garage-car" && hasValue) {
      const std::optional<int32_t> n =
          level_drive::Whole(argv[++i], 0, static_cast<long>(car_catalogue::Cars().size()) - 1);
      if (!n) return Usage("--garage-car takes the index of one of the garage's cars");
      options.garageCar = *n;
    } else if (arg == "--upgrades" && hasValue) {
      const std::optional<int32_t> n =
          level_drive::Whole(argv[++i], 0, car_catalogue::kUpgradeSteps);
      if (!n) return Usage("--upgrades takes a step from 0 to 3");
      options.upgrades = *n;
    } else if (arg == "--car" && hasValue) {
      carPrefab = argv[++i];
    } else if (arg == "--tuning" && hasValue) {
      options.tuningFile = argv[++i];
    } else {
      return Usage(("unknown or incomplete option " + arg).c_str());
    }
  }
  if (options.scenes.empty()) options.scenes = {"Game", "Day_Scene"};

  std::optional<Log::Capture> quiet;
  if (!options.log) quiet.emplace([](std::string_view) {});
  std::vector<Outcome> outcomes;
  try {
    if (carPrefab) {
      options.carTuning = PrefabTuning(assets / "scenes" / "prefabs" / (*carPrefab + ".json"));
    }
    if (!options.tuningFile.empty())
      options.tuningFields = level_drive::ReadJson(options.tuningFile);
    std::printf("%-10s %5s  %-22s %-8s %7s %5s %7s %6s %4s %7s %6s  %s\n", "scene", "level", "name",
                "kind", "path m", "gears", "time s", "limit", "hits", "plan ms", "nodes", "result");
    for (const std::string& scene : options.scenes) {
      const int32_t count = level_drive::LevelCount(assets, scene);
      if (options.level >= count) return Usage("--level is past the scene's last level");
      for (int32_t level = 0; level < count; ++level) {
        if (options.level >= 0 && level != options.level) continue;
        const Outcome outcome = Play(assets, scene, level, options);
        PrintRow(scene, level, outcome);
        std::fflush(stdout);
        outcomes.push_back(outcome);
      }
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "parking-levels: %s\n", error.what());
    return kCannotRead;
  }
  const auto count = [&](auto test) {
    return std::count_if(outcomes.begin(), outcomes.end(), test);
  };
  const auto passed = count([](const Outcome& o) { return o.passed(); });
  std::printf("%zu levels: %td passed, %td failed; %td need steering, %td change gear, %td timed\n",
              outcomes.size(), passed, static_cast<std::ptrdiff_t>(outcomes.size()) - passed,
              count([](const Outcome& o) { return o.steering; }),
              count([](const Outcome& o) { return o.drive.gearChanges > 0; }),
              count([](const Outcome& o) { return o.limit > 0.0f; }));
  return passed == static_cast<std::ptrdiff_t>(outcomes.size()) ? kAllPass : kSomeFail;
}
