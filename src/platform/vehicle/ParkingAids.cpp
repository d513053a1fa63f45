/*
 * Keeps two on/off choices in the preferences, stored inverted under "off" keys. The setters and
 * the static getters share the keys, so other code can ask without holding the component.
 */
#include "platform/vehicle/ParkingAids.h"

#include <string_view>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Prefs.h"

namespace {

const ComponentRegistration<ParkingAids> registration("ParkingAids", [](auto& type) {
  type.Operation("SetSensors", &ParkingAids::SetSensors)
      .Operation("SetGuideLines", &ParkingAids::SetGuideLines);
});

constexpr std::string_view kSensorsOff = "ParkingSensorsOff";
constexpr std::string_view kGuidesOff = "GuideLinesOff";

bool On(std::string_view offKey) {
  const Prefs* prefs = Prefs::Current();
  // With no preferences loaded, an aid counts as on.
  return !prefs || prefs->GetInt(offKey) == 0;
}

void Set(std::string_view offKey, bool on) {
  // With no preferences loaded, the choice is dropped.
  if (Prefs* prefs = Prefs::Current()) prefs->SetInt(offKey, on ? 0 : 1);
}

}  // namespace

void ParkingAids::SetSensors(bool on) {
  Set(kSensorsOff, on);
}

void ParkingAids::SetGuideLines(bool on) {
  Set(kGuidesOff, on);
}

bool ParkingAids::sensorsOn() {
  return On(kSensorsOff);
}

bool ParkingAids::guidesOn() {
  return On(kGuidesOff);
}
