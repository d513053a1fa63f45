#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Chooses the 3D scene's render scale from measured frame times, so that the frame rate holds
// its target where the renderer cannot: the scene's pixels are what a software renderer or a
// phone's GPU at a high pixel density pays for, the UI stays at full resolution.
//
// It decides on the median of the last few frames, never on one frame, and only once every frame
// of that window was drawn at the scale in force, so a hitch (a scene load, a shader compile)
// moves nothing and a change is never undone by the frames drawn before it. A frame that takes
// over 1.2 times the target lowers the scale at once, by the root of the overrun (pixels cost
// about the square of the scale) aiming a little below the target; one under 0.7 of it raises the
// scale the same way. Between the two the scale stays: that band is the hysteresis that keeps it
// from swinging between two sizes. Where frames never finish early (a browser's frame loop or
// vsync hide the spare time), the scale rises by a small step after a while at the target; a step
// that misses the target is taken back at once and the next one waits twice as long. Scales move
// in steps of 1/40, so the picture changes size rarely and by a visible amount only when needed.
class DynamicResolution {
 public:
  // The scales the controller keeps to. A floor above the ceiling is read as the ceiling.
  struct Limits {
    float floor = 1.0f;
    float ceiling = 1.0f;
  };

  static constexpr size_t kWindow = 7;            // frames whose median decides
  static constexpr float kSlow = 1.2f;            // frame time / target above which it lowers
  static constexpr float kSpare = 0.7f;           // ... below which it raises
  static constexpr float kHolding = 1.05f;        // ... up to which the target counts as held
  static constexpr float kAim = 0.85f;            // where a lowering or raising step aims
  static constexpr float kProbeStep = 1.1f;       // a blind raise, at the target
  static constexpr int32_t kFirstProbe = 120;     // frames at the target before one
  static constexpr int32_t kLongestProbe = 1920;  // the wait after many missed ones
  static constexpr float kQuantum = 1.0f / 40.0f;

  // The scale for the next frame after one that took `seconds`, against a target of
  // `targetSeconds` per frame.
  float Next(double seconds, double targetSeconds, Limits limits);
  float scale() const { return scale_; }
  // Starts over at `scale` with no history (the first frames of a run).
  void Reset(float scale);

 private:
  float Median() const;
  void MoveTo(float scale);
  float Lowered(float median, const Limits& limits) const;
  float Raised(float median, const Limits& limits) const;
  void AtTarget(const Limits& limits);

  std::array<float, kWindow> recent_{};  // frame time / target, oldest overwritten first
  size_t count_ = 0;                     // frames in `recent_` drawn at the scale in force
  float scale_ = 1.0f;
  float beforeProbe_ = 0.0f;  // the scale a blind raise left; 0: none is on trial
  int32_t framesAtTarget_ = 0;
  int32_t probeWait_ = kFirstProbe;
};
