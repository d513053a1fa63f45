#pragma once

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "support/SceneAccess.h"

// The steps an end-to-end test takes in the shipped scenes, by object path: load a scene, run
// frames, look at what is shown and written, press a button. Mixed into a fixture that owns the
// engine (`Fixture() : ScenePlay(engine) {}`); a missing object or component ends the test with
// its path.
class ScenePlay {
 public:
  struct Habits {
    int framesAfterOpen = 1;   // the scene starts
    int framesAfterClick = 0;  // for tests that look at what a click leads to in the next frame
    // For tests that look across scene switches, at paths of a scene that may not be loaded yet.
    bool missingIsHidden = false;
  };

  explicit ScenePlay(Engine& engine) : ScenePlay(engine, Habits{}) {}
  ScenePlay(Engine& engine, Habits habits) : engine_(engine), habits_(habits) {}

  // By default the game's first scene.
  void Open(const std::string& scene = "Garage");
  void Frames(int count);
  SceneObject& At(const std::string& path) const { return SceneAt(engine_, path); }
  template <class T>
  T& Get(const std::string& path) const {
    return SceneGet<T>(engine_, path);
  }
  bool Shown(const std::string& path) const;
  std::string TextOf(const std::string& path) const;
  // What a press of the button does at once, as its click event runs it.
  void Click(const std::string& path);

 private:
  Engine& engine_;
  Habits habits_;
};
