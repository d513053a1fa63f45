#pragma once

#include "platform/engine/Component.h"

// What the fuel tank needs of the driving input: holding the car once the tank ran dry (hand
// brake on, and the input's fuel flag cleared), and letting it go once the tank has fuel again.
class TankBrake : public Component {
 public:
  virtual void HoldForEmptyTank() = 0;
  virtual void ReleaseForFuelledTank() = 0;
};
