/*
 * Keeps two switches in the save and gives the car kit the functions that read them, so the kit
 * asks for the player's current choice instead of holding a copy. The keys say "off", so On and
 * Set both invert and must stay in step.
 */
#include "menu/ParkingAids.h"

#include "platform/car/DriverAids.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Prefs.h"
#include "state/SavedKeys.h"

namespace {

const ComponentRegistration<ParkingAids> registration(
    "ParkingAids", "The settings' switches for the parking sensors and the reversing guide lines.",
    [](auto& type) {
      type.Operation("SetSensors", &ParkingAids::SetSensors,
                     "Switches the parking sensors on or off.")
          .Operation("SetGuideLines", &ParkingAids::SetGuideLines,
                     "Switches the reversing guide lines on or off.");
    });

// The car kit's sensors and guide lines follow the player's switches.
const bool installed =
    (DriverAids::Install({&ParkingAids::sensorsOn, &ParkingAids::guidesOn}), true);

// Only 0 means on; any other stored number reads as off.
bool On(const keys::IntKey& offKey) {
  return offKey.Get() == 0;
}

void Set(const keys::IntKey& offKey, bool on) {
  // With no current Prefs the change is dropped.
  if (Prefs::Current()) offKey.Set(on ? 0 : 1);
}

}  // namespace

void ParkingAids::SetSensors(bool on) {
  Set(keys::ParkingSensorsOff, on);
}

void ParkingAids::SetGuideLines(bool on) {
  Set(keys::GuideLinesOff, on);
}

bool ParkingAids::sensorsOn() {
  return On(keys::ParkingSensorsOff);
}

bool ParkingAids::guidesOn() {
  return On(keys::GuideLinesOff);
}
