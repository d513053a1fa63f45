#pragma once

#include "platform/engine/Component.h"

// The parking aids a player may switch off in the settings: the distance sensors (beeps and HUD
// bars) and the guide lines behind the car while reversing. The save keeps them as the sound
// switches are kept, 0 (or absent) for on: "ParkingSensorsOff" and "GuideLinesOff", so that a
// sliding switch (AnimatedSwitch) shows them and a fresh save has both on.
class ParkingAids : public Component {
 public:
  // For the settings' switches: the toggle's new state.
  void SetSensors(bool on);
  void SetGuideLines(bool on);

  static bool sensorsOn();
  static bool guidesOn();
};
