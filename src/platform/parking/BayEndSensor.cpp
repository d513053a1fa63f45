/*
 * Lets one component serve either end of a bay: `kind` picks both the flag and the collider tag,
 * while BayTrigger counts contacts and writes the flag.
 */
#include "platform/parking/BayEndSensor.h"

#include "platform/physics/Collider.h"

namespace {

const ComponentRegistration<BayEndSensor> registration(
    "BayEndSensor",
    "An end of a parking bay: holds tFront or tBack while the car's front or back collider is "
    "inside.",
    [](auto& type) {
      BayTriggerFields(type);
      type.Field("kind", &BayEndSensor::kind,
                 "Which end: the front sensor watches the car's front, the back sensor its back.");
    });

}  // namespace

std::optional<BayFlag> BayEndSensor::flag() const {
  return kind == BayEnd::Front ? BayFlag::tFront : BayFlag::tBack;
}

// A car standing the wrong way round brings its "Front" collider into the back sensor, which
// ignores it.
bool BayEndSensor::Watches(const Collider& other) const {
  return other.sceneObject().CompareTag(kind == BayEnd::Front ? "Front" : "Back");
}
