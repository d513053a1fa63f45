/*
 * Looks up the parking manager once and remembers in bound_ that it existed, which lets over()
 * tell a removed manager (over) from a scene without one (not over).
 */
#include "level/LevelAttempt.h"

#include "level/ParkingManager.h"
#include "platform/engine/Engine.h"

void LevelAttempt::Bind(const Engine& engine) {
  if (SceneObject* site = engine.FindWithTag("Manager")) {
    manager_ = site->GetComponent<ParkingManager>();
  }
  bound_ = static_cast<bool>(manager_);
}

bool LevelAttempt::over() const {
  if (!bound_) return false;
  const ParkingManager* manager = manager_.get();
  return !manager || manager->attemptOver();  // removed once failed by collisions
}

void LevelAttempt::End() {
  if (ParkingManager* manager = manager_.get()) manager->EndAttempt();
}
