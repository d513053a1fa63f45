/*
 * Polls the condition before each tick and once more for the result, so it must tolerate repeated
 * calls.
 */
#include "support/FramesUntil.h"

#include <chrono>
#include <thread>

#include "platform/engine/Engine.h"

bool FramesUntil(Engine& engine, const std::function<bool()>& done, double frame) {
  for (int i = 0; i < 3000 && !done(); ++i) {
    engine.Tick(frame);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return done();
}
