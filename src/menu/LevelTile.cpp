/*
 * Numbers one tile and joins it to the LevelSelect above it, which it looks up anew each time.
 * Awake must run before that list's Start, which walks the entries placed here.
 */
#include "menu/LevelTile.h"

#include <string>

#include "menu/LevelSelect.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"

namespace {

const ComponentRegistration<LevelTile> registration("LevelTile", [](auto& type) {
  type.Field("index", &LevelTile::index)
      .Field("number", &LevelTile::number)
      .Field("lock", &LevelTile::lock)
      .Field("star1", &LevelTile::star1)
      .Field("star2", &LevelTile::star2)
      .Field("star3", &LevelTile::star3)
      .Field("bestTime", &LevelTile::bestTime)
      .Operation("Select", &LevelTile::Select);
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
  // Players count from 1, so index 0 shows "1". Widening first keeps the addition from overflowing
  // at the largest int32_t.
  SetText(number, std::to_string(static_cast<int64_t>(index) + 1));
  if (LevelSelect* list = List()) list->Place(*this);
}

void LevelTile::Select() {
  if (LevelSelect* list = List()) list->SelectLevel(index);
}
