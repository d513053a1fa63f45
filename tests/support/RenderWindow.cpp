/*
 * Opens a window, ticks an engine that draws into it and copies the last frame back, adding the
 * renderer on first use.
 */
#include "support/RenderWindow.h"

#include "platform/app/FrameComposer.h"
#include "platform/ui/UiSystem.h"

RenderWindow::RenderWindow(const char* title, bool drawFromTheStart)
    : window_(Window::Open({title, 1280, 720, false})) {
  // Without a window no engine is made, so callers ask open() before they use engine() or Draw().
  if (!window_) return;
  engine_ = std::make_unique<Engine>(PARKING_ASSETS_DIR);
  engine_->AddSubsystem(std::make_unique<UiSystem>(*engine_));
  if (drawFromTheStart) renderer();
}

RenderWindow::~RenderWindow() {
  engine_.reset();
  window_.reset();
}

GlRenderer& RenderWindow::renderer() {
  if (!renderer_) {
    renderer_ = &AddRenderer(*engine_);
  }
  return *renderer_;
}

const RenderedFrame& RenderWindow::Draw(int count, double dt) {
  GlRenderer& drawing = renderer();
  for (int i = 0; i < count; ++i) {
    engine_->Tick(dt);
    window_->Present();
  }
  frame_.Read(drawing);
  return frame_;
}
