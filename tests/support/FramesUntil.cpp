/*
 * Steps the engine for tests without letting slow file reads use up frames.
 */
#include "support/FramesUntil.h"

#include <chrono>
#include <thread>

#include "platform/engine/Engine.h"

void TickWhenRead(Engine& engine, double frame) {
  while (engine.sceneBeingRead()) std::this_thread::sleep_for(std::chrono::microseconds(100));
  engine.Tick(frame);
}

bool FramesUntil(Engine& engine, const std::function<bool()>& done, double frame) {
  // `done` is checked before the first frame, so a condition already met runs none.
  for (int i = 0; i < 3000 && !done(); ++i) {
    TickWhenRead(engine, frame);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return done();
}
