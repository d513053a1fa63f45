/*
 * Ties one tile to the list above it in the scene. On waking, the tile shows its number and passes
 * itself to the list, which files its widgets under the tile's index; a press sends the same index
 * back as the pick.
 */
#include "menu/LevelTile.h"

#include <string>

#include "menu/LevelSelect.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"

namespace {

const ComponentRegistration<LevelTile> registration(
    "LevelTile",
    "One level of a level list: shows its number, hands its lock, stars and best time to the list, "
    "and picks its level when pressed.",
    [](auto& type) {
      type.Field("index", &LevelTile::index, "The level's index (0 is the first).")
          .Field("number", &LevelTile::number, "Shows the level's number.")
          .Field("lock", &LevelTile::lock, "Shown while the level is locked.")
          .Field("star1", &LevelTile::star1, "Shown when the level's first star is won.")
          .Field("star2", &LevelTile::star2, "Shown when the level's second star is won.")
          .Field("star3", &LevelTile::star3, "Shown when the level's third star is won.")
          .Field("bestTime", &LevelTile::bestTime, "Shows the level's best time.")
          .Operation("Select", &LevelTile::Select, "Picks this tile's level.");
    });

}  // namespace

LevelSelect* LevelTile::List() const {
  return sceneObject().GetComponentInParent<LevelSelect>();
}

void LevelTile::Awake() {
  if (index < 0) {
    Log::Write("level tile " + sceneObject().path() + " has a negative index");
    return;
  }
  // Widened before adding 1, so even the largest index cannot overflow; index 0 shows "1".
  SetText(number, std::to_string(static_cast<int64_t>(index) + 1));
  if (LevelSelect* list = List()) list->Place(*this);
}

void LevelTile::Select() {
  // No lock check here: SelectLevel itself refuses an index that is negative or not yet unlocked.
  if (LevelSelect* list = List()) list->SelectLevel(index);
}
