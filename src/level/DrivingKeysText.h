#pragma once

#include <string>

#include "platform/engine/Component.h"

// A hint that names the driving keys: `format` with "{keys}" replaced by the player's four keys as
// their keyboard prints them, forward, left, back, right ("WASD" until changed), written into the
// Text on the same object when it is shown.
class DrivingKeysText : public Component {
 public:
  std::string format;

  void OnEnable() override;
};
