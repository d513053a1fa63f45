#pragma once

#include <cstdint>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/parking/ParkingSite.h"

// A trigger volume of a parking bay that holds one bay flag of the parking manager true while a
// collider it watches is inside. It counts those colliders, so that one of several leaving (the
// car body is more than one) does not clear the flag while another is still in.
class BayTrigger : public Component {
 public:
  Ref<SceneObject> parkingManager;  // empty: the object tagged "Manager"

  void Start() override;
  void OnDisable() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 protected:
  virtual std::optional<BayFlag> flag() const = 0;
  virtual bool Watches(const Collider& other) const = 0;

 private:
  void Write(bool value);

  ParkingSiteRef site_;
  int32_t inside_ = 0;
};

// Registers the fields every bay trigger shares, ahead of its own.
template <class T>
void BayTriggerFields(TypeBuilder<T>& type) {
  type.Field(
      "parkingManager", static_cast<Ref<SceneObject> T::*>(&BayTrigger::parkingManager),
      "The parking manager whose bay flag this sets (empty: the object tagged \"Manager\").");
}
