#pragma once

#include "platform/engine/Subsystem.h"
#include "platform/render/DynamicResolution.h"

class Engine;
class GlRenderer;

// The frame's owner at the engine's render point: it takes the UI's draw list, laid out for the
// window's pixels, and hands it to the renderer with the frame, so that neither reaches into the
// other. With dynamic resolution on, it also sets the 3D scene's scale from the times the loop
// that drives the frames measures (DynamicResolution): off, every frame draws at the quality
// level's scale, the same picture every run.
class FrameComposer : public Subsystem {
 public:
  explicit FrameComposer(Engine& engine);

  void Render() override;

  void SetDynamicResolution(bool on);
  // What the frame just shown took, from its start to its picture on the screen, without the
  // time the loop slept to keep to the frame rate.
  void FrameTook(double seconds);

 private:
  Engine& engine_;
  bool dynamic_ = false;
  DynamicResolution resolution_;
};

// Adds the renderer and, after it, the frame's owner that drives it.
GlRenderer& AddRenderer(Engine& engine);
