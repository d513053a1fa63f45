#include "state/FirstStart.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Prefs.h"
#include "platform/engine/SceneSetup.h"
#include "state/SavedKeys.h"

namespace first_start {
namespace {

const scene_setup::Registration registration(&WriteIfNew);

constexpr int32_t kDone = 3;
constexpr int32_t kCarsWithParts = 10;
constexpr int32_t kFullTank = 100;

struct FirstValue {
  std::string key;
  int32_t value;
};

// In the order they are written: named once, so that asking for them every frame makes no
// strings.
const std::vector<FirstValue>& Values() {
  static const std::vector<FirstValue> values{{std::string(keys::carisBought0.name), 1},
                                              {std::string(keys::FirstRun.name), kDone},
                                              {std::string(keys::LevelNum.name), 1},
                                              {std::string(keys::AmbientSound.name), 3},
                                              {keys::Car(0), 3},
                                              {keys::CarColor(0), 0},
                                              {keys::CarColor(1), 3},
                                              {std::string(keys::LevelXP.name), 0},
                                              {std::string(keys::LevelXPtoUp.name), 10}};
  return values;
}

// Then the first ring, spoiler and mirror of every car, car by car.
constexpr int32_t kOwnedPart = 3;

const std::vector<std::string>& PartKeys() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> made;
    for (int32_t car = 0; car < kCarsWithParts; ++car) {
      for (const auto& part : {keys::Ring0, keys::Spoiler0, keys::Mirror0}) {
        made.push_back(part(car));
      }
    }
    return made;
  }();
  return names;
}

}  // namespace

void WriteIfNew() {
  // A save that could not be read may hold a player's progress, which these values would
  // replace at the next flush: it is told new only once its contents are known.
  const Prefs* prefs = Prefs::Current();
  if (!prefs || !prefs->WasRead() || keys::FirstRun.Get() == kDone) return;
  for (const FirstValue& first : Values()) keys::IntKey{first.key}.Set(first.value);
  for (const std::string& part : PartKeys()) keys::IntKey{part}.Set(kOwnedPart);
  // A tank already in the save is the player's; a new one starts full, so that a level opened
  // first can be driven.
  if (!keys::CarFuel.Written()) keys::CarFuel.Set(kFullTank);
}

bool ValuesPresent() {
  for (const FirstValue& first : Values()) {
    if (!keys::IntKey{first.key}.Written()) return false;
  }
  for (const std::string& part : PartKeys()) {
    if (!keys::IntKey{part}.Written()) return false;
  }
  return keys::CarFuel.Written();
}

}  // namespace first_start
