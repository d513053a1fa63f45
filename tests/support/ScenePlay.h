#pragma once

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "support/SceneAccess.h"

// The steps an end-to-end test takes in the shipped scenes, by object path: load a scene, run
// frames, look at what is shown, written and focused, press a button, a key or a pad button. Mixed
// into a fixture that owns the engine (`Fixture() : ScenePlay(engine) {}`), which may check more
// after each frame by overriding `Frames`; a missing object or component ends the test with its
// path.
class ScenePlay {
 public:
  struct Habits {
    int framesAfterOpen = 1;   // the scene starts
    int framesAfterClick = 0;  // for tests that look at what a click leads to in the next frame
    int framesAfterSwitch =
        1;  // once a scene switched to has come: it starts (30: it has faded in)
    // For tests that look across scene switches, at paths of a scene that may not be loaded yet.
    bool missingIsHidden = false;
  };

  explicit ScenePlay(Engine& engine) : ScenePlay(engine, Habits{}) {}
  ScenePlay(Engine& engine, Habits habits) : engine_(engine), habits_(habits) {}
  virtual ~ScenePlay() = default;
  ScenePlay(const ScenePlay&) = delete;
  ScenePlay& operator=(const ScenePlay&) = delete;

  // By default the game's first scene.
  void Open(const std::string& scene = "Garage");
  virtual void Frames(int count);
  // Frames until the scene `name` runs (an asynchronous load takes a few), then the habit's.
  void FramesUntilScene(const std::string& name);
  SceneObject& At(const std::string& path) const { return SceneAt(engine_, path); }
  template <class T>
  T& Get(const std::string& path) const {
    return SceneGet<T>(engine_, path);
  }
  bool Shown(const std::string& path) const;
  std::string TextOf(const std::string& path) const;
  // What a press of the button does at once, as its click event runs it.
  void Click(const std::string& path);
  // A key pressed and let go, then two frames.
  void Key(KeyCode key);
  // A pad button held for a frame, then two frames.
  void Pad(GamepadButton button);
  // The path of the widget the keys and the pad move between, or "(nothing)".
  std::string Focused() const;

 private:
  Engine& engine_;
  Habits habits_;
};
