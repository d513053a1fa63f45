/*
 * Answers the two questions BayTrigger leaves open for a corner: which bay flag to hold and which
 * colliders count. Counting contacts and writing the flag stay in the base class.
 */
#include "platform/parking/BayCornerTrigger.h"

#include "platform/physics/Collider.h"

namespace {

const ComponentRegistration<BayCornerTrigger> registration(
    "BayCornerTrigger",
    "A corner of a parking bay: holds the parking manager's corner flag while the car's body is "
    "inside.",
    [](auto& type) {
      BayTriggerFields(type);
      type.Field("tNum", &BayCornerTrigger::tNum,
                 "Which corner, 1 to 4 (sets t0 to t3); any other number sets nothing.");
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

// Both tags feed the one count in BayTrigger, so the corner's flag clears only after the last car
// or trailer collider has left.
bool BayCornerTrigger::Watches(const Collider& other) const {
  const SceneObject& object = other.sceneObject();
  return object.CompareTag("Player") || object.CompareTag("Trailer");
}
