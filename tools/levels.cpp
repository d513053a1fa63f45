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
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "level/LevelIntro.h"
#include "level/ParkingManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/vehicle/CarCatalogue.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarGarage.h"
#include "platform/vehicle/ParkingPilot.h"
#include "state/SavedKeys.h"

namespace {

constexpr int kAllPass = 0;
constexpr int kSomeFail = 1;
constexpr int kCannotRead = 2;
constexpr int kUsage = 64;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kSettleFrames = 30;  // the fade clears and the car sits on its springs
constexpr double kGiveUpSeconds = 180.0;
constexpr float kClockShare = 0.75f;  // of a timed level's clock the drive may use
// Needs steering: the start this far off the bay's centre line, or turned this far from it.
constexpr float kSteeringOffset = 2.0f;
constexpr float kSteeringDegrees = 45.0f;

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
  std::string kind;
  PlanStatus plan = PlanStatus::NoPath;
  float planMs = 0.0f;
  int32_t nodes = 0;
  float length = 0.0f;
  int32_t gearChanges = 0;
  float seconds = 0.0f;
  float limit = 0.0f;  // 0: no clock
  int32_t hits = 0;
  bool parked = false;
  bool steering = false;

  bool passed() const {
    return parked && hits == 0 && (limit <= 0.0f || seconds <= kClockShare * limit);
  }
};

std::filesystem::path AssetsDir() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && std::filesystem::is_directory(exe.parent_path() / "assets")) {
    return exe.parent_path() / "assets";
  }
  return "assets";
}

// A fresh store in a folder of its own, so that the player's save is never touched.
class ScratchStore {
 public:
  ScratchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "parking-levels-XXXXXX");
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
    folder_ = pattern;
    prefs_.emplace(folder_);
    Prefs::SetCurrent(&*prefs_);
  }
  ~ScratchStore() {
    Prefs::SetCurrent(nullptr);
    prefs_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  std::filesystem::path folder_;
  std::optional<Prefs> prefs_;
};

Json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return Json::parse(in);
}

void LayTuning(const Json& json, const std::string& file, CarTuning& tuning) {
  FieldReader reader(file, "", nullptr, nullptr);
  FieldCodec<CarTuning>::Read(json, tuning, reader);
}

// The tuning of the CarController in a car prefab.
CarTuning PrefabTuning(const std::filesystem::path& file) {
  const Json prefab = ReadJson(file);
  CarTuning tuning;
  for (const Json& component : prefab.value("components", Json::array())) {
    if (component.value("type", "") == "CarController" && component.contains("tuning")) {
      LayTuning(component["tuning"], file.string(), tuning);
      return tuning;
    }
  }
  throw std::runtime_error(file.string() + " has no CarController tuning");
}

// "F", "R", "F-R-F": the stretches of the path, forwards and backwards.
std::string Kind(const PlannedPath& path) {
  std::string kind;
  for (size_t i = 1; i < path.points().size(); ++i) {
    const char* stretch = path.points()[i].reverse ? "R" : "F";
    if (i == 1 || path.points()[i].reverse != path.points()[i - 1].reverse) {
      kind += kind.empty() ? stretch : std::string("-") + stretch;
    }
  }
  return kind.empty() ? "-" : kind;
}

bool NeedsSteering(const CarPose& start, const CarPose& bay) {
  const glm::vec2 across(std::cos(bay.yaw), -std::sin(bay.yaw));
  const float offset = std::abs(glm::dot(start.at() - bay.at(), across));
  const float turned = std::abs(AngleBetween(start.yaw, bay.yaw)) * 57.2957795f;
  return offset >= kSteeringOffset || turned >= kSteeringDegrees;
}

// The clock's seconds: it counts `seconds`, then 59 for each minute.
float ClockSeconds(const ParkingManager& parking) {
  return parking.timeLimit ? parking.seconds + 59.0f * parking.minutes : 0.0f;
}

// The save of a player who owns `car`, drives it and has every upgrade of it at `step`.
void BuyInGarage(int32_t car, int32_t step) {
  Prefs& prefs = *Prefs::Current();
  prefs.SetInt(car_garage::CarKey(car), car_garage::kOwned);
  prefs.SetInt("SelectedCar", car);
  for (const UpgradeKind kind : {UpgradeKind::Engine, UpgradeKind::Brakes, UpgradeKind::Steering}) {
    prefs.SetInt(car_garage::UpgradeKey(car, kind), step);
  }
}

// A whole number from `low` to `high`, or nothing.
std::optional<int32_t> Whole(const char* text, long low, long high) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (*end != '\0' || n < low || n > high) return std::nullopt;
  return static_cast<int32_t>(n);
}

Outcome Play(const std::filesystem::path& assets, const std::string& scene, int32_t level,
             const Options& options) {
  ScratchStore store;
  BuyInGarage(options.garageCar, options.upgrades);
  keys::LevelID.Set(level);
  keys::CarFuel.Set(100);
  Engine engine(assets);
  if (!engine.LoadSceneNow(scene)) throw std::runtime_error("the scene " + scene + " was refused");
  SceneObject* manager = engine.FindWithTag("Manager");
  auto* parking = manager ? manager->GetComponent<ParkingManager>() : nullptr;
  auto* car = engine.FindObjectOfType<CarController>();
  SceneObject* bay = manager && manager->parent() ? manager->parent()->Find("Bay") : nullptr;
  if (!parking || !car || !bay)
    throw std::runtime_error(scene + " has no parking manager, car or bay");
  if (options.carTuning) car->tuning = *options.carTuning;
  if (options.tuningFields) LayTuning(*options.tuningFields, options.tuningFile, car->tuning);
  if (options.carTuning || options.tuningFields) car->Refit();  // new suspension and tyres
  Outcome outcome;
  if (auto* intro = manager->parent()->GetComponent<LevelIntro>()) outcome.title = intro->title;
  outcome.limit = ClockSeconds(*parking);
  for (int i = 0; i < kSettleFrames; ++i) engine.Tick(kFrame);

  const CarPose goal = CarPose::Of(bay->transform());
  outcome.steering = NeedsSteering(CarPose::Of(car->transform()), goal);
  const auto began = std::chrono::steady_clock::now();
  PathPlanner::Settings settings;
  settings.maxMilliseconds = 0;  // the same table on any machine, however loaded
  ParkingPilot pilot(*car, LotMap::Of(engine, car->sceneObject()), goal, settings);
  outcome.planMs =
      std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - began).count();
  outcome.plan = pilot.plan().status;
  outcome.nodes = pilot.plan().nodes;
  outcome.length = pilot.plan().path.length();
  outcome.gearChanges = pilot.plan().path.gearChanges();
  outcome.kind = Kind(pilot.plan().path);

  Ref<ParkingManager> attempt = parking;
  const float started = static_cast<float>(engine.clock().time);
  while (attempt && !attempt->attemptOver() && engine.clock().time - started < kGiveUpSeconds &&
         pilot.Drive(kFrame)) {
    engine.Tick(kFrame);
  }
  outcome.parked = attempt && attempt->finished();
  outcome.hits = attempt ? attempt->CollisionCount : keys::TotalCollisions.Get();
  outcome.seconds = static_cast<float>(engine.clock().time);
  return outcome;
}

int32_t LevelCount(const std::filesystem::path& assets, const std::string& scene) {
  const Json file = ReadJson(assets / (scene + ".json"));
  for (const Json& object : file.value("objects", Json::array())) {
    for (const Json& component : object.value("components", Json::array())) {
      if (component.value("type", "") == "LevelLoader") {
        return static_cast<int32_t>(component.value("Levels", Json::array()).size());
      }
    }
  }
  throw std::runtime_error(scene + " has no level loader");
}

std::string Verdict(const Outcome& o) {
  if (o.plan != PlanStatus::Found) return "FAIL: " + std::string(PlanStatusText(o.plan));
  if (!o.parked) return "FAIL: not parked";
  if (o.hits > 0) return "FAIL: hit";
  if (!o.passed()) return "FAIL: over 3/4 of the clock";
  return "pass";
}

void PrintRow(const std::string& scene, int32_t level, const Outcome& o) {
  char limit[16] = "-";
  if (o.limit > 0.0f) std::snprintf(limit, sizeof limit, "%.0f", o.limit);
  std::printf("%-10s %5d  %-22s %-8s %7.1f %5d %7.1f %6s %4d %7.1f %6d  %s\n", scene.c_str(), level,
              o.title.c_str(), o.kind.c_str(), o.length, o.gearChanges, o.seconds, limit, o.hits,
              o.planMs, o.nodes, Verdict(o).c_str());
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
  const std::filesystem::path assets = AssetsDir();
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
      const std::optional<int32_t> n = Whole(argv[++i], 0, 10000);
      if (!n) return Usage("--level takes a level index");
      options.level = *n;
    } else if (arg == "--garage-car" && hasValue) {
      const std::optional<int32_t> n =
          Whole(argv[++i], 0, static_cast<long>(car_catalogue::Cars().size()) - 1);
      if (!n) return Usage("--garage-car takes the index of one of the garage's cars");
      options.garageCar = *n;
    } else if (arg == "--upgrades" && hasValue) {
      const std::optional<int32_t> n = Whole(argv[++i], 0, car_catalogue::kUpgradeSteps);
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
    if (!options.tuningFile.empty()) options.tuningFields = ReadJson(options.tuningFile);
    std::printf("%-10s %5s  %-22s %-8s %7s %5s %7s %6s %4s %7s %6s  %s\n", "scene", "level", "name",
                "kind", "path m", "gears", "time s", "limit", "hits", "plan ms", "nodes", "result");
    for (const std::string& scene : options.scenes) {
      const int32_t count = LevelCount(assets / "scenes", scene);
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
              count([](const Outcome& o) { return o.gearChanges > 0; }),
              count([](const Outcome& o) { return o.limit > 0.0f; }));
  return passed == static_cast<std::ptrdiff_t>(outcomes.size()) ? kAllPass : kSomeFail;
}
