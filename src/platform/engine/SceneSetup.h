#pragma once

// Steps that run every time a scene is switched to, after the old scene is gone and before any
// object of the new one is created: what every scene relies on whichever of them comes first. A
// step registers once, at program start, from the code that owns it.
namespace scene_setup {

using Step = void (*)();

struct Registration {
  explicit Registration(Step step);
};

// Runs the registered steps in the order they registered.
void RunAll();

}  // namespace scene_setup
