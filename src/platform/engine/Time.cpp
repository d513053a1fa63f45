/*
 * Advances the engine's clock by one frame and gives game code static access to it. Each static
 * call fetches the running engine's clock afresh, so nothing is cached here. BeginFrame moves
 * scaled time forward and RunFixedSteps then catches fixed time up with it, so a frame has to
 * begin before its fixed steps run.
 */
#include "platform/engine/Time.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

void Clock::BeginFrame(double realSeconds) {
  if (!(realSeconds >= 0.0)) realSeconds = 0.0;  // also rejects NaN
  // With the default cap of 1/3, a 2 s stall adds 2 to realtime but only a third to unscaledTime,
  // and at scale 0.5 a sixth to time.
  const double capped = std::min<double>(realSeconds, maximumDeltaTime);
  realtime += realSeconds;
  unscaledDeltaTime = static_cast<float>(capped);
  unscaledTime += capped;
  deltaTime = static_cast<float>(capped * timeScale);
  time += capped * timeScale;
  ++frameCount;
}

namespace {
Clock& CurrentClock() {
  return Engine::Get().clock();
}
}  // namespace

float Time::time() {
  const Clock& c = CurrentClock();
  return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time);
}
float Time::deltaTime() {
  const Clock& c = CurrentClock();
  return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledTime() {
  return static_cast<float>(CurrentClock().unscaledTime);
}
float Time::unscaledDeltaTime() {
  return CurrentClock().unscaledDeltaTime;
}
float Time::realtimeSinceStartup() {
  return static_cast<float>(CurrentClock().realtime);
}
float Time::fixedDeltaTime() {
  return CurrentClock().fixedDeltaTime;
}
float Time::timeScale() {
  return CurrentClock().timeScale;
}
void Time::setTimeScale(float scale) {
  if (!std::isfinite(scale)) return;  // keep the clock sane; a bad scale changes nothing
  // A negative scale becomes 0, so game code can pause scaled time but not run it backwards.
  CurrentClock().timeScale = std::max(0.0f, scale);
}
int64_t Time::frameCount() {
  return CurrentClock().frameCount;
}
int Time::targetFrameRate() {
  return CurrentClock().targetFrameRate;
}
void Time::setTargetFrameRate(int framesPerSecond) {
  CurrentClock().targetFrameRate = framesPerSecond;
}
