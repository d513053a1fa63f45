#include "platform/pilot/PilotReplay.h"

#include <cstdio>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/car/CarController.h"
#include "platform/car/CarPose.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/net/RemoteAddress.h"
#include "platform/parking/LotMap.h"
#include "platform/pilot/ParkingPilot.h"

namespace {

constexpr int kSettleFrames = 30;  // the car comes to rest on its springs at the level's start

// FNV-1a, 64 bits: small, and the same on every target.
class Digest {
 public:
  void Add(std::string_view bytes) {
    for (const char byte : bytes) {
      hash_ ^= static_cast<uint8_t>(byte);
      hash_ *= 0x100000001b3ull;
    }
  }
  template <class T>
  requires std::is_arithmetic_v<T>
  void Add(T value) {
    char bits[sizeof(T)];
    std::memcpy(bits, &value, sizeof bits);
    Add(std::string_view(bits, sizeof bits));
  }
  std::string Hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
    return text;
  }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

// The level's bay: the object "Bay" beside its parking site, which the kit finds by its tag.
const SceneObject* BayOf(const Engine& engine) {
  const SceneObject* site = engine.FindWithTag("Manager");
  return site && site->parent() ? site->parent()->Find("Bay") : nullptr;
}

std::string PoseHash(const Transform& car) {
  Digest digest;
  const glm::vec3 at = car.position();
  const glm::quat turned = car.rotation();
  for (int i = 0; i < 3; ++i) digest.Add(at[i]);
  for (int i = 0; i < 4; ++i) digest.Add(turned[i]);
  return digest.Hex();
}

std::string SaveHash(const Prefs& save) {
  Digest digest;
  for (const auto& [key, value] : save.Entries()) {
    digest.Add(key);
    digest.Add(static_cast<uint8_t>(value.index()));
    std::visit(
        [&](const auto& v) {
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
            digest.Add(static_cast<uint32_t>(v.size()));
            digest.Add(std::string_view(v));
          } else {
            digest.Add(v);
          }
        },
        value);
  }
  return digest.Hex();
}

// Runs the drive on the current save; the car's final pose, or nothing without a car or a bay.
std::optional<ReplayDigest> Drive(const ReplaySettings& settings) {
  Engine engine(settings.assets);
  if (!engine.LoadSceneNow(settings.scene)) return std::nullopt;
  CarController* car = engine.FindObjectOfType<CarController>();
  const SceneObject* bay = BayOf(engine);
  if (!car || !bay) return std::nullopt;
  for (int i = 0; i < kSettleFrames; ++i) engine.Tick(settings.frameTime);
  PathPlanner::Settings unhurried;
  unhurried.maxMilliseconds = 0;  // the same way however fast the machine
  ParkingPilot pilot(*car, LotMap::Of(engine, car->sceneObject()), CarPose::Of(bay->transform()),
                     unhurried);
  const float dt = static_cast<float>(settings.frameTime);
  for (int32_t i = 0; i < settings.frames; ++i) {
    pilot.Drive(dt);
    engine.Tick(settings.frameTime);
  }
  const glm::vec3 at = car->transform().position();
  char where[96];
  std::snprintf(where, sizeof where, "the car at (%.4f, %.4f, %.4f)", at.x, at.y, at.z);
  return ReplayDigest{.pose = PoseHash(car->transform()), .save = {}, .where = where};
}

}  // namespace

std::optional<ReplayDigest> ReplayWithPilot(const ReplaySettings& settings) {
  // What the network answers, and when, must not reach the replay: remote settings are off for
  // the rest of the run, and the copies the game ships stand in.
  remote_address::SetBase({});
  std::error_code ignored;
  std::filesystem::remove_all(settings.saveFolder, ignored);
  Prefs* const previous = Prefs::Current();
  std::optional<ReplayDigest> digest;
  {
    Prefs save(settings.saveFolder);
    Prefs::SetCurrent(&save);
    digest = Drive(settings);
    Prefs::SetCurrent(previous);
  }  // closing the store writes every change to its file
  if (!digest) return std::nullopt;
  const Prefs written(settings.saveFolder);
  digest->save = SaveHash(written);
  digest->where += ", " + std::to_string(written.Entries().size()) + " keys saved";
  return digest;
}
