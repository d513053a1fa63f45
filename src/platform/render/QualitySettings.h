#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Graphics quality levels, from "Very Low" (0) to "Ultra" (5); each is a record of what the
// renderer does. The low end is what a phone or a small machine without a GPU runs: no shadows,
// no multisampling, the 3D scene drawn at a fraction of the window's pixels (the UI always draws
// at full resolution). Up to "High", the level a fresh save starts at, the scene is shaded once
// per pixel with one hardware-filtered shadow lookup; multisampling and softer, wider shadow
// kernels come above it. On two CPU cores with software GL, High at the window's full 1280 × 720
// draws about 40 frames a second; the game's dynamic resolution holds 60 there by drawing the 3D
// scene at about two thirds of the pixels per axis (bench_window_frame prints both). A level
// outside the list is kept as given (GetQualityLevel returns it) and drawn as the nearest one.
//
// Multisampling and the render scale are the costly changes: they reallocate the renderer's
// offscreen targets. SetQualityLevel(level, true) puts them in force for the very next frame
// drawn; with false the cheap settings (shadows, haze) change at once and the costly ones wait
// for the next scene switch, so that a settings screen never stutters while the player browses
// the levels. The renderer reports scene switches through SceneSwitched() when it sees the
// engine's active scene name change; reloading the scene that runs does not count.
class QualitySettings {
 public:
  static constexpr std::array<std::string_view, 6> names{"Very Low", "Low",       "Medium",
                                                         "High",     "Very High", "Ultra"};

  struct Level {
    int32_t shadowMapSize;  // texels per side; 0: no shadows
    int32_t shadowKernel;   // shadow map taps per side: 1 is one hardware-filtered tap
    int32_t samples;        // multisampling of the 3D scene; 0: none (costly)
    float renderScale;      // 3D scene pixels per window pixel, per axis (costly)
    float shadowDistance;   // metres ahead of the camera the shadow box reaches
    float hazeStart;        // where the haze begins and where it is full, as fractions of
    float hazeEnd;          // the camera's far plane
    float hazeStrength;     // how much of the sky colour the farthest things take, 0..1
  };

  static constexpr std::array<Level, names.size()> levels{{
      {0, 1, 0, 0.5f, 0.0f, 0.05f, 0.20f, 1.0f},
      {0, 1, 0, 0.75f, 0.0f, 0.06f, 0.25f, 1.0f},
      {1024, 1, 0, 0.75f, 30.0f, 0.08f, 0.30f, 1.0f},
      {2048, 1, 0, 1.0f, 40.0f, 0.08f, 0.32f, 0.95f},
      {2048, 2, 4, 1.0f, 60.0f, 0.10f, 0.38f, 0.9f},
      {4096, 3, 8, 1.0f, 80.0f, 0.12f, 0.45f, 0.85f},
  }};

  static int32_t GetQualityLevel();
  static void SetQualityLevel(int32_t level, bool applyExpensiveChanges = true);

  // The level within the list that is drawn.
  static int32_t EffectiveLevel();
  // What the renderer draws with now: the effective level, with the costly settings of the level
  // last put in force.
  static Level Current();
  // Puts held-back costly settings in force.
  static void SceneSwitched();
};
