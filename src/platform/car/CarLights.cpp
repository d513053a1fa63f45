/*
 * Turns a car's lamp objects on and off to match its controller. Awake looks up the controller and
 * the named children once and keeps refs to them; LateUpdate then works out the wanted state of
 * each lamp and Show applies it.
 */
#include "platform/car/CarLights.h"

#include "platform/car/CarController.h"
#include "platform/engine/ComponentRegistry.h"

namespace {

const ComponentRegistration<CarLights> registration(
    "CarLights",
    "The car's lamps on its named children: brake lights, reversing lights and headlights.",
    [](auto& type) {
      type.Field("headlights", &CarLights::headlights,
                 "Switches the headlights and their beam on (the scene sets it at dusk).");
    });

}  // namespace

void CarLights::Awake() {
  car_ = sceneObject().GetComponent<CarController>();
  headlights_ = sceneObject().Find("Headlights");
  beam_ = sceneObject().Find("HeadlightBeam");
  brakeLights_ = sceneObject().Find("BrakeLights");
  reverseLights_ = sceneObject().Find("ReverseLights");
  // Sets the lamps right at once, so none keeps its scene state until the first frame's
  // LateUpdate.
  LateUpdate();
}

// After the frame's updates, so a press shows in the frame it was read.
void CarLights::LateUpdate() {
  const CarController* car = car_.get();
  Show(headlights_, headlights);
  Show(beam_, headlights);
  Show(brakeLights_, car && car->braking());
  Show(reverseLights_, car && car->reversing());
}

// A lamp that was not found is passed over; SetActive runs on a change of state only.
void CarLights::Show(const Ref<SceneObject>& lamp, bool on) const {
  if (SceneObject* object = lamp.get(); object && object->activeSelf() != on) object->SetActive(on);
}
