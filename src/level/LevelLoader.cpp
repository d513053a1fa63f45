#include "level/LevelLoader.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"
#include "state/SavedKeys.h"

namespace {

const ComponentRegistration<LevelLoader> registration(
    "LevelLoader",
    "Shows exactly the level the player chose and hides the others, before any of them starts.",
    [](auto& type) {
      type.Field("Levels", &LevelLoader::Levels, "The levels of the scene; element i is level i.");
    });

}  // namespace

void LevelLoader::Awake() {
  for (const Ref<SceneObject>& level : Levels) Show(level, false);
  int32_t index = keys::LevelID.Get();
  // Past the last level (the player went on after it) or, against any expectation, negative:
  // start again from the first level.
  if (index < 0 || static_cast<size_t>(index) >= Levels.size()) {
    keys::LevelID.Set(0);
    Log::Write("last Level");
    index = 0;
  }
  if (!Levels.empty()) Show(Levels[static_cast<size_t>(index)], true);
}
