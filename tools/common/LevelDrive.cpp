/*
 * Loads a level scene into an engine of its own, lets the parking pilot drive the car to the bay
 * and reports how it went. LevelRun finds the manager, car and bay once and keeps plain pointers
 * into its engine; ParkWithPilot plans, then steps pilot and engine in turn until the attempt
 * ends. ScratchStore puts a temporary Prefs in place, which BuyInGarage writes to, so a store has
 * to be current before a car is bought.
 */
#include "LevelDrive.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <stdexcept>

#include "garage/CarGarage.h"
#include "level/LevelIntro.h"
#include "level/ParkingManager.h"
#include "manager/Gamemanager.h"
#include "platform/car/CarController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/pilot/ParkingPilot.h"
#include "state/SavedKeys.h"

namespace level_drive {

namespace {

// Needs steering: the start this far off the bay's centre line, or turned this far from it.
constexpr float kSteeringOffset = 2.0f;
constexpr float kSteeringDegrees = 45.0f;

// Names the stretches of a path by direction, joining a run in the same direction into one letter:
// forward, forward, reverse, forward gives "F-R-F". A point's flag describes the stretch that ends
// there, so the first point's is not read. Fewer than two points give "-".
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

}  // namespace

// Processor time of the calling thread, so waiting and other threads do not count. Only the
// difference of two readings means anything.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Prefers the assets folder beside the program, found through Linux's /proc; otherwise the path is
// relative to the working directory.
std::filesystem::path AssetsDir() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && std::filesystem::is_directory(exe.parent_path() / "assets")) {
    return exe.parent_path() / "assets";
  }
  return "assets";
}

Json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return Json::parse(in);
}

// Looks at top-level objects only and takes the first loader it meets. A loader without "Levels"
// counts as 0; a scene without a loader throws.
int32_t LevelCount(const std::filesystem::path& assets, const std::string& scene) {
  const Json file = ReadJson(assets / "scenes" / (scene + ".json"));
  for (const Json& object : file.value("objects", Json::array())) {
    for (const Json& component : object.value("components", Json::array())) {
      if (component.value("type", "") == "LevelLoader") {
        return static_cast<int32_t>(component.value("Levels", Json::array()).size());
      }
    }
  }
  throw std::runtime_error(scene + " has no level loader");
}

// Takes the text only if all of it is a number within low and high, both included: "12" passes,
// "12x" and "" do not. The bounds have to fit in int32_t, as the result is cast.
std::optional<int32_t> Whole(const char* text, long low, long high) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || n < low || n > high) return std::nullopt;
  return static_cast<int32_t>(n);
}

ScratchStore::ScratchStore(const std::string& tool) {
  std::string pattern = std::filesystem::temp_directory_path() / (tool + "-XXXXXX");
  // mkdtemp writes the real name over the X's, so the folder is read from the pattern afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
  folder_ = pattern;
  prefs_.emplace(folder_);
  Prefs::SetCurrent(&*prefs_);
}

ScratchStore::~ScratchStore() {
  // The global pointer is cleared before the store it points to goes, and the folder is removed
  // last. A failed removal is ignored, since a destructor must not throw.
  Prefs::SetCurrent(nullptr);
  prefs_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

// Sets ownership, selection and the same step for all three upgrades directly, without checking
// car or step.
void BuyInGarage(int32_t car, int32_t step) {
  Prefs& prefs = *Prefs::Current();
  prefs.SetInt(car_garage::CarKey(car), car_garage::kOwned);
  prefs.SetInt("SelectedCar", car);
  for (const UpgradeKind kind : {UpgradeKind::Engine, UpgradeKind::Brakes, UpgradeKind::Steering}) {
    prefs.SetInt(car_garage::UpgradeKey(car, kind), step);
  }
}

LevelRun::LevelRun(const std::filesystem::path& assets, const std::string& scene)
    : engine_(std::make_unique<Engine>(assets)) {
  if (!engine_->LoadSceneNow(scene))
    throw std::runtime_error("the scene " + scene + " was refused");
  SceneObject* holder = engine_->FindWithTag("Manager");
  parking_ = holder ? holder->GetComponent<ParkingManager>() : nullptr;
  car_ = engine_->FindObjectOfType<CarController>();
  // The bay is looked for beside the manager's object, under the same parent.
  bay_ = holder && holder->parent() ? holder->parent()->Find("Bay") : nullptr;
  if (!parking_ || !car_ || !bay_) {
    throw std::runtime_error(scene + " has no parking manager, car or bay");
  }
}

// Defaulted here, where Engine is a complete type, as destroying the unique_ptr requires.
LevelRun::~LevelRun() = default;

Gamemanager* LevelRun::manager() const {
  return engine_->FindObjectOfType<Gamemanager>();
}

std::string LevelRun::title() const {
  const SceneObject* level = parking_->sceneObject().parent();
  const auto* intro = level ? level->GetComponent<LevelIntro>() : nullptr;
  return intro ? intro->title : std::string();
}

// Each minute adds 59 seconds, so 1 minute and 30 seconds give 89. Zero means no time limit.
float LevelRun::clockSeconds() const {
  return parking_->timeLimit ? parking_->seconds + 59.0f * parking_->minutes : 0.0f;
}

bool LevelRun::needsSteering() const {
  const CarPose start = CarPose::Of(car_->transform());
  const CarPose bay = CarPose::Of(bay_->transform());
  // Unit vector across the bay: at yaw 0 it is (1, 0), so a start at (3, -10) from the bay is 3
  // off the centre line, however far away it is along it.
  const glm::vec2 across(std::cos(bay.yaw), -std::sin(bay.yaw));
  const float offset = std::abs(glm::dot(start.at() - bay.at(), across));
  const float turned = std::abs(AngleBetween(start.yaw, bay.yaw)) * 57.2957795f;
  return offset >= kSteeringOffset || turned >= kSteeringDegrees;
}

void LevelRun::Settle() {
  for (int i = 0; i < kSettleFrames; ++i) engine_->Tick(kFrame);
}

// Settle is not called here. Read title() and clockSeconds() before driving, because they go
// through parking_, which may be null afterwards.
Drive LevelRun::ParkWithPilot() {
  Drive drive;
  const double began = ThreadSeconds();
  PathPlanner::Settings settings;
  settings.maxMilliseconds = 0;  // the same table on any machine, however loaded
  ParkingPilot pilot(*car_, LotMap::Of(*engine_, car_->sceneObject()),
                     CarPose::Of(bay_->transform()), settings);
  drive.planMs = static_cast<float>((ThreadSeconds() - began) * 1000.0);
  drive.plan = pilot.plan().status;
  drive.nodes = pilot.plan().nodes;
  drive.length = pilot.plan().path.length();
  drive.gearChanges = pilot.plan().path.gearChanges();
  drive.kind = Kind(pilot.plan().path);

  // Collisions on their limit remove the parking manager: hold it weakly.
  Ref<ParkingManager> attempt = parking_;
  const double started = engine_->clock().time;
  // The manager is checked first because a tick can remove it. The pilot comes last, so it sets
  // the controls only for a frame that will be run.
  while (attempt && !attempt->attemptOver() && engine_->clock().time - started < kGiveUpSeconds &&
         pilot.Drive(static_cast<float>(kFrame))) {
    engine_->Tick(kFrame);
  }
  drive.parked = attempt && attempt->finished();
  // With the manager gone its own count is gone too, so the saved total is used.
  drive.hits = attempt ? attempt->CollisionCount : keys::TotalCollisions.Get();
  // The engine's whole clock, including frames run before this drive.
  drive.seconds = static_cast<float>(engine_->clock().time);
  if (!attempt) parking_ = nullptr;
  return drive;
}

}  // namespace level_drive
