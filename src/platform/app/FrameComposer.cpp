/*
 * Joins the UI's draw list and the renderer for each frame, and steers the 3D scene's scale from
 * measured frame times. Renderer and UI are looked up on every call: without a renderer nothing is
 * drawn, and without a UI the renderer gets a null list.
 */
#include "platform/app/FrameComposer.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiSystem.h"

namespace {

constexpr int kUnpacedFrameRate = 60;  // what a game that sets no target runs at (vsync)

}  // namespace

FrameComposer::FrameComposer(Engine& engine) : engine_(engine) {}

void FrameComposer::Render() {
  GlRenderer* renderer = engine_.FindSubsystem<GlRenderer>();
  if (!renderer) return;
  UiSystem* ui = engine_.FindSubsystem<UiSystem>();
  const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  renderer->Draw(ui ? &ui->BuildDrawList(screen) : nullptr);
}

void FrameComposer::SetDynamicResolution(bool on) {
  dynamic_ = on;
  if (GlRenderer* renderer = engine_.FindSubsystem<GlRenderer>()) {
    resolution_.Reset(renderer->SceneScaleLimits().ceiling);
    // A scale of 0 hands the choice back to the quality level; switching on starts from the
    // ceiling.
    renderer->SetSceneScale(on ? resolution_.scale() : 0.0f);
  }
}

void FrameComposer::FrameTook(double seconds) {
  GlRenderer* renderer = engine_.FindSubsystem<GlRenderer>();
  if (!dynamic_ || !renderer) return;
  const int target = engine_.clock().targetFrameRate;
  // A target of 30 allows 33.3 ms a frame; a target of 0 or less counts as 60, or 16.7 ms.
  const double targetSeconds = 1.0 / (target > 0 ? target : kUnpacedFrameRate);
  renderer->SetSceneScale(resolution_.Next(seconds, targetSeconds, renderer->SceneScaleLimits()));
}

GlRenderer& AddRenderer(Engine& engine) {
  auto& renderer =
      static_cast<GlRenderer&>(engine.AddSubsystem(std::make_unique<GlRenderer>(engine)));
  engine.AddSubsystem(std::make_unique<FrameComposer>(engine));
  return renderer;
}
