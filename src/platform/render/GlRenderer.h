#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Subsystem.h"
#include "platform/render/DynamicResolution.h"

class Engine;
struct DrawList;

// The forward renderer on OpenGL 3.3 core (shaders kept to what OpenGL ES 3.0 also has): the
// sun's shadow map, the mesh renderers seen by the main camera with sky and ground ambient light
// and a light haze in the distance, then the draw list of the UI that the frame's owner hands
// in. Made once a GL context is current.
//
// Every frame follows the current quality level (QualitySettings): shadow map size and filter,
// shadow box, haze. When the level multisamples or the 3D scene is scaled down (by the level, or
// further by dynamic resolution through SetSceneScale), the scene is drawn into an offscreen
// framebuffer and stretched into the window before the UI, which always draws at the window's
// full resolution; otherwise the scene goes straight to the window. On a software renderer
// (Mesa's llvmpipe, SwiftShader) no level multisamples: every sample would cost CPU time.
// The renderer tells QualitySettings of scene switches when the active scene's name changes.
class GlRenderer : public Subsystem {
 public:
  // What a drawn frame really used.
  struct FrameSettings {
    int32_t shadowMapSize = 0;  // 0: no shadow pass
    int32_t shadowTaps = 0;     // shadow map lookups per pixel
    int32_t samples = 0;        // GL_SAMPLES of the framebuffer the 3D scene was drawn into
    int32_t sceneWidth = 0, sceneHeight = 0;          // pixels of the 3D scene
    float shadowDistance = 0.0f;                      // metres the shadow box reaches ahead
    float hazeStart = 0.0f, hazeEnd = 0.0f;           // metres from the eye
    int32_t drawCalls = 0;                            // of every pass, the UI's included
    int64_t shadowTriangles = 0, sceneTriangles = 0;  // submitted to each 3D pass (instances)
    bool shadowMapRedrawn = false;  // false: nothing it shows has moved, the map is kept
    float renderScale = 1.0f;       // 3D scene pixels per window pixel, per axis
  };

  explicit GlRenderer(Engine& engine);
  ~GlRenderer() override;

  // Draws one frame: the 3D scene, then `ui` (null: no UI) over the whole window.
  void Draw(const DrawList* ui);
  // The 3D scene's scale from dynamic resolution, kept within SceneScaleLimits(); 0 (the
  // default) draws at the quality level's own scale.
  void SetSceneScale(float scale);
  DynamicResolution::Limits SceneScaleLimits() const;
  // True on a CPU rasteriser (Mesa's llvmpipe, SwiftShader): no multisampling, a smaller map.
  bool softwareRasteriser() const;

  // The latest frame as RGBA rows from the top (before it is shown).
  void ReadPixels(int32_t& width, int32_t& height, std::vector<uint8_t>& rgba) const;
  FrameSettings lastFrameSettings() const;
  // On by default: static renderers are merged at a scene's first frame (StaticBatch). Off, every
  // renderer draws instanced; on again, the renderers of that frame are merged.
  void MergeStaticGeometry(bool merge);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
