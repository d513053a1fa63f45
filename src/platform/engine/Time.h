#pragma once

#include <cstdint>

// The engine's clocks for one frame. Scaled time stops while the time scale is 0; real time never
// does. Kept in double so that long sessions and timed waits do not drift.
struct Clock {
  double time = 0.0;          // scaled game time at the start of this frame
  double unscaledTime = 0.0;  // sum of capped real frame times
  double realtime = 0.0;      // real time since start-up, uncapped
  double fixedTime = 0.0;     // scaled time up to which fixed steps have run
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int64_t frameCount = 0;
  int targetFrameRate =
      -1;  // frames per second the main loop aims for; -1: as fast as vsync allows
  bool inFixedStep = false;

  // Starts a new frame that took `realSeconds` of wall time.
  void BeginFrame(double realSeconds);
  // Runs `step` once per fixed step that scaled time has passed.
  template <class Step>
  void RunFixedSteps(Step&& step);
};

template <class Step>
void Clock::RunFixedSteps(Step&& step) {
  // A small tolerance keeps a step from slipping into the next frame through rounding.
  constexpr double tolerance = 1e-9;
  inFixedStep = true;
  while (fixedTime + fixedDeltaTime <= time + tolerance) {
    fixedTime += fixedDeltaTime;
    step();
  }
  inFixedStep = false;
}

// Read-only views of the running engine's clock for game code; inside a fixed step the frame time
// reads the fixed step's duration.
class Time {
 public:
  static float time();
  static float deltaTime();
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float realtimeSinceStartup();
  static float fixedDeltaTime();
  static float timeScale();
  static void setTimeScale(float scale);
  static int64_t frameCount();
  static int targetFrameRate();
  static void setTargetFrameRate(int framesPerSecond);
};
