#pragma once

#include <memory>

#include "platform/app/Window.h"
#include "platform/engine/Engine.h"
#include "platform/render/GlRenderer.h"
#include "support/RenderedFrame.h"

// A real window on the test display and an engine that draws into it with the game's UI and
// renderer. The renderer may join later (a test that drives at full speed first).
class RenderWindow {
 public:
  RenderWindow(const char* title, bool drawFromTheStart);
  ~RenderWindow();  // the engine goes before the window whose GL context it uses
  RenderWindow(const RenderWindow&) = delete;
  RenderWindow& operator=(const RenderWindow&) = delete;

  // False when the display offers no GL 3.3 window.
  bool open() const { return window_ != nullptr; }
  Engine& engine() { return *engine_; }
  Window& window() { return *window_; }
  GlRenderer& renderer();

  // Runs `count` frames of `dt`, each drawn and presented, and reads the last one back.
  const RenderedFrame& Draw(int count = 2, double dt = 1.0 / 60.0);
  const RenderedFrame& frame() const { return frame_; }

 private:
  std::unique_ptr<Window> window_;
  std::unique_ptr<Engine> engine_;
  GlRenderer* renderer_ = nullptr;
  RenderedFrame frame_;
};
