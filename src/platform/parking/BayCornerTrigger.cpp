#include "platform/parking/BayCornerTrigger.h"

#include "platform/physics/Collider.h"

namespace {

const ComponentRegistration<BayCornerTrigger> registration("BayCornerTrigger", [](auto& type) {
  BayTriggerFields(type);
  type.Field("tNum", &BayCornerTrigger::tNum);
});

}  // namespace

std::optional<BayFlag> BayCornerTrigger::flag() const {
  switch (tNum) {
    case 1:
      return BayFlag::t0;
    case 2:
      return BayFlag::t1;
    case 3:
      return BayFlag::t2;
    case 4:
      return BayFlag::t3;
    default:
      return std::nullopt;
  }
}

bool BayCornerTrigger::Watches(const Collider& other) const {
  const SceneObject& object = other.sceneObject();
  return object.CompareTag("Player") || object.CompareTag("Trailer");
}
