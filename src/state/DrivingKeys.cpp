/*
 * Keeps the four driving keys in the save and hands them to the input. ApplySaved() is registered
 * to run at scene setup; Choose() and Reset() both end in Save(), which writes the keys and puts
 * them in force at once. Reserved keys are turned away both when chosen and when read back,
 * through the same table. The position in DriveKeys is the DriveKey value and also the index of
 * the saved name, so reordering the actions would change what existing saves mean.
 */
#include "state/DrivingKeys.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/engine/Prefs.h"
#include "platform/engine/SceneSetup.h"
#include "state/SavedKeys.h"

namespace driving_keys {
namespace {

void HandToInput(const DriveKeys& keys) {
  // With no input running the keys are still saved, and the next scene setup hands them over.
  if (Input* input = Input::Current()) input->SetDriveKeys(keys);
}

void ApplySaved() {
  HandToInput(Saved());
}

const scene_setup::Registration registration(&ApplySaved);

// The keys the game reads for something else, with what they do.
struct Reserved {
  KeyCode key;
  const char* does;
};
// The texts complete the sentence Choose() builds, such as "Space already brakes: choose another
// key". A key the game starts to read for something else needs an entry here.
constexpr std::array kReserved{
    Reserved{KeyCode::UpArrow, "drives forward"},
    Reserved{KeyCode::DownArrow, "brakes"},
    Reserved{KeyCode::LeftArrow, "steers left"},
    Reserved{KeyCode::RightArrow, "steers right"},
    Reserved{KeyCode::R, "shifts gear"},
    Reserved{KeyCode::Space, "brakes"},
    Reserved{KeyCode::C, "switches the camera"},
    Reserved{KeyCode::F, "refuels"},
    Reserved{KeyCode::Return, "presses buttons"},
    Reserved{KeyCode::Escape, "goes back"},
    Reserved{KeyCode::F3, "shows the frame figures"},
    Reserved{KeyCode::F11, "switches full screen"},
};

// The pointer goes into a constant table, so it stays valid for the whole run; null means the key
// is free.
const Reserved* ReservedFor(KeyCode key) {
  const auto found = std::find_if(kReserved.begin(), kReserved.end(),
                                  [key](const Reserved& r) { return r.key == key; });
  return found == kReserved.end() ? nullptr : &*found;
}

void Save(const DriveKeys& keys) {
  for (size_t i = 0; i < keys.size(); ++i) {
    keys::DriveKey.Set(static_cast<int32_t>(i), KeyName(keys[i]));
  }
  if (Prefs* prefs = Prefs::Current()) prefs->FlushAtEndOfFrame();
  HandToInput(keys);
}

}  // namespace

DriveKeys Saved() {
  DriveKeys keys = kDefaultDriveKeys;
  for (size_t i = 0; i < keys.size(); ++i) {
    const KeyCode saved = KeyNamed(keys::DriveKey.Get(static_cast<int32_t>(i)));
    // Each slot falls back alone: a save naming "R" for one action gives that action its default
    // and leaves the other three as saved.
    if (saved != KeyCode::None && !ReservedFor(saved)) keys[i] = saved;
  }
  return keys;
}

Outcome Choose(DriveKey action, KeyCode key) {
  // Count is no action and would index past the array. The empty Outcome means not taken, with
  // nothing to tell the player.
  if (action >= DriveKey::Count || key == KeyCode::None) return {};
  if (const Reserved* reserved = ReservedFor(key)) {
    return {false, KeyLabel(key) + " already " + reserved->does + ": choose another key"};
  }
  DriveKeys keys = Saved();
  const size_t index = static_cast<size_t>(action);
  Outcome outcome{true, {}};
  const auto other = std::find(keys.begin(), keys.end(), key);
  // If Forward has W and Left has A, choosing A for Forward gives Left W and reports "Left now
  // uses W" where the labels match the US names. Choosing the key an action already has skips the
  // swap and leaves the message empty.
  if (other != keys.end() && other != keys.begin() + static_cast<std::ptrdiff_t>(index)) {
    *other = keys[index];
    const auto otherAction = static_cast<DriveKey>(other - keys.begin());
    outcome.message = std::string(ActionName(otherAction)) + " now uses " + KeyLabel(*other);
  }
  // Must follow the swap, which reads this action's old key from the same slot.
  keys[index] = key;
  Save(keys);
  return outcome;
}

std::string KeyLabel(KeyCode key) {
  const Input* input = Input::Current();
  // Without an input there is no keyboard layout to ask, so the key's fixed name stands in.
  return input ? input->KeyLabel(key) : std::string(KeyName(key));
}

void Reset() {
  Save(kDefaultDriveKeys);
}

const char* ActionName(DriveKey action) {
  switch (action) {
    case DriveKey::Forward:
      return "Forward";
    case DriveKey::Back:
      return "Back";
    case DriveKey::Left:
      return "Left";
    case DriveKey::Right:
      return "Right";
    default:
      return "";
  }
}

}  // namespace driving_keys
