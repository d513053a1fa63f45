/*
 * Turns physics contacts into one flag on the parking site: entering and staying set it, and the
 * exit that brings the count to zero clears it.
 */
#include "platform/parking/BayTrigger.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"

void BayTrigger::Start() {
  if (parkingManager) {
    site_.Bind(parkingManager.get());
  } else {
    site_.BindByTag(*sceneObject().world());
  }
}

void BayTrigger::OnDisable() {
  // Contacts end while the trigger is off; whatever is inside enters again when it is back.
  inside_ = 0;
}

void BayTrigger::OnTriggerEnter(Collider& other) {
  if (!Watches(other)) return;
  ++inside_;
  Write(true);
}

void BayTrigger::OnTriggerStay(Collider& other) {
  if (Watches(other)) Write(true);
}

void BayTrigger::OnTriggerExit(Collider& other) {
  // An exit that arrives after OnDisable has reset the count is ignored, so the count cannot go
  // negative.
  if (!Watches(other) || inside_ == 0) return;
  --inside_;
  if (inside_ == 0) Write(false);
}

void BayTrigger::Write(bool value) {
  ParkingSite* site = site_.get();
  const std::optional<BayFlag> which = flag();
  if (site && which) site->Flag(*which) = value;
}
