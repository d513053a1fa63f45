/*
 * Fills the level list from the save and starts the level the player confirms. Tiles hand in their
 * widgets through Place, which has to happen before Start, because Start walks the lists to hide
 * locks and to show times and stars. Start also sets temp, the unlocked count that SelectLevel
 * checks a pick against. A pick waits in tempID while the dialog is up; SelectLevelNow then saves
 * it and begins the scene load.
 */
#include "menu/LevelSelect.h"

#include <charconv>
#include <cmath>

#include "level/PauseMen.h"
#include "manager/Gamemanager.h"
#include "menu/LevelTile.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "state/SavedKeys.h"

namespace {

const ComponentRegistration<LevelSelect> registration(
    "LevelSelect",
    "The level list: locks, stars and best times from the save; a level is picked, then confirmed.",
    [](auto& type) {
      using L = LevelSelect;
      type.Field("Locks", &L::Locks, "The lock of each level, shown while the level is locked.")
          .Field("temp", &L::temp, "How many levels are unlocked (set from the save).")
          .Field("currentMenu", &L::currentMenu, "Kept for older scene files; not used.")
          .Field("nextMenu", &L::nextMenu, "Kept for older scene files; not used.")
          .Field("star1Level", &L::star1Level, "Each level's first star, shown when won.")
          .Field("star2Level", &L::star2Level, "Each level's second star, shown when won.")
          .Field("star3Level", &L::star3Level, "Each level's third star, shown when won.")
          .Field("bestTime", &L::bestTime, "Each level's best-time label.")
          .Field("selectDialog", &L::selectDialog, "The dialog that confirms the level picked.")
          .Field("loading", &L::loading, "The loading screen shown while the level loads.")
          .Field(
              "inGarage", &L::inGarage,
              "Set in the garage: the level scene is loaded; in a level the running scene reloads.")
          .Field("levelName", &L::levelName, "The level scene loaded from the garage.")
          .Field("tempID", &L::tempID, "The level picked, waiting for confirmation.")
          .Operation("SelectLevel", &L::SelectLevel,
                     "Picks the given level when unlocked and asks to confirm.")
          .Operation("SelectLevelNow", &L::SelectLevelNow, "Plays the level picked.");
    });

// A number as a player reads it: a whole one without a decimal point.
std::string Plain(float value) {
  char text[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same float: 5.0
  // gives "5" and 2.5 gives "2.5". It adds no terminating null, so the string is cut at
  // result.ptr.
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string TwoDigits(float value) {
  return (value < 10.0f ? "0" : "") + Plain(value);
}

template <class T>
void PutAt(std::vector<Ref<T>>& list, size_t index, const Ref<T>& entry) {
  // Tiles may arrive in any order, so the list grows just far enough: placing index 2 in an empty
  // list makes three entries, and 0 and 1 wait for their own tiles.
  if (list.size() <= index) list.resize(index + 1);
  list[index] = entry;
}

template <class T>
T* At(const std::vector<Ref<T>>& list, size_t index) {
  // The star lists can be shorter than bestTime, which drives the loop in Start; a missing entry
  // comes back as null and ShowObject skips it.
  return index < list.size() ? list[index].get() : nullptr;
}

void ShowObject(SceneObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

std::string LevelSelect::BestTimeLabel(float minutes, float seconds) {
  if (minutes == 0.0f && seconds == 0.0f) return "No record";
  // Only the seconds are rounded down, so minutes must already be whole: 1 and 5.9 give "00: 01 :
  // 05".
  return "00: " + TwoDigits(minutes) + " : " + TwoDigits(std::floor(seconds));
}

void LevelSelect::Place(const LevelTile& tile) {
  // The index must not be negative, since the cast would turn it into a huge position;
  // LevelTile::Awake checks this before calling.
  const auto index = static_cast<size_t>(tile.index);
  PutAt(Locks, index, tile.lock);
  PutAt(star1Level, index, tile.star1);
  PutAt(star2Level, index, tile.star2);
  PutAt(star3Level, index, tile.star3);
  PutAt(bestTime, index, tile.bestTime);
}

void LevelSelect::Start() {
  const int32_t unlocked = keys::LevelNum.Get();
  const auto lockCount = static_cast<int32_t>(Locks.size());
  // A saved number past the end of the list is lowered by one: with 10 locks, 11 gives 10, while 4
  // stays 4.
  temp = unlocked > lockCount ? unlocked - 1 : unlocked;
  // A save that claims more levels than the list has (the game never writes one) opens them all.
  for (int32_t level = 0; level < std::min(temp, lockCount); ++level) {
    ShowObject(Locks[static_cast<size_t>(level)].get(), false);
  }
  for (size_t level = 0; level < bestTime.size(); ++level) {
    const auto index = static_cast<int32_t>(level);
    SetText(bestTime[level], BestTimeLabel(keys::Minutes.Get(index), keys::Seconds.Get(index)));
    ShowStars(index);
  }
}

void LevelSelect::ShowStars(int32_t level) const {
  const int32_t stars = keys::Star.Get(level);
  if (stars < 0 || stars > 3) return;  // not a star count: the markers stay as they are
  const auto index = static_cast<size_t>(level);
  // Stars add up: a count of 2 shows the first and second markers and hides the third.
  ShowObject(At(star1Level, index), stars >= 1);
  ShowObject(At(star2Level, index), stars >= 2);
  ShowObject(At(star3Level, index), stars >= 3);
}

void LevelSelect::SelectLevel(int32_t id) {
  if (id < 0 || id >= temp) return;  // locked
  tempID = id;
  Show(selectDialog, true);
}

void LevelSelect::SelectLevelNow() {
  if (loading) {
    loading->SetActive(true);
    if (Gamemanager* manager = Gamemanager::Instance.get()) manager->hidebaner();
  }
  if (!inGarage) {
    if (auto* menu = sceneObject().GetComponentInParent<PauseMen>()) menu->Resume();
  }
  // Saved before the load begins, because the level scene learns from this key which level to set
  // up.
  keys::LevelID.Set(tempID);
  StartRoutine(LoadYourAsyncScene());
}

Routine LevelSelect::LoadYourAsyncScene() {
  // In a level the same scene is loaded again by its own name; only the saved LevelID makes it a
  // different level.
  const std::string scene = inGarage ? levelName : Engine::Get().activeSceneName();
  const auto operation = Engine::Get().LoadSceneAsync(scene);
  while (!operation->isDone()) co_await WaitForNextFrame{};
}
