#include "platform/parking/BayEndSensor.h"

#include "platform/physics/Collider.h"

namespace {

const ComponentRegistration<BayEndSensor> registration("BayEndSensor", [](auto& type) {
  BayTriggerFields(type);
  type.Field("kind", &BayEndSensor::kind);
});

}  // namespace

std::optional<BayFlag> BayEndSensor::flag() const {
  return kind == BayEnd::Front ? BayFlag::tFront : BayFlag::tBack;
}

bool BayEndSensor::Watches(const Collider& other) const {
  return other.sceneObject().CompareTag(kind == BayEnd::Front ? "Front" : "Back");
}
