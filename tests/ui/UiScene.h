#pragma once

#include <fstream>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiSystem.h"
#include "support/TempDir.h"

// A UI scene written by the test into a scratch assets folder and loaded into a fresh engine, on
// a drawable of 1280 × 720 unless the test changes it.
struct UiScene {
  TempDir assets;
  Engine engine{assets.path()};
  Input& input = engine.GetOrAddSubsystem<Input>();
  UiSystem& ui = engine.GetOrAddSubsystem<UiSystem>();

  explicit UiScene(std::string_view json) {
    ResetScreen();
    std::filesystem::create_directories(assets.path() / "scenes");
    std::ofstream(assets.path() / "scenes" / "Ui.json") << json;
    loaded = engine.LoadSceneNow("Ui");
  }
  ~UiScene() { ResetScreen(); }
  static void ResetScreen() {
    Screen::SetDrawableSize(1280, 720);
    Screen::SetPixelsPerPoint(1.0f);
    Screen::SetSafeArea({});
  }

  template <class T>
  T& Get(std::string_view path) {
    return *engine.Find(path)->GetComponent<T>();
  }
  void Frame(double seconds = 1.0 / 60.0) { engine.Tick(seconds); }
  void Layout() { ui.Layout({Screen::width(), Screen::height()}); }

  bool loaded = false;
};
