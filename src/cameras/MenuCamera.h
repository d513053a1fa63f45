#pragma once

#include "platform/engine/Component.h"

// Keeps its object out of the garage: it switches the object off in any scene whose name
// contains "Garage".
class MenuCamera : public Component {
 public:
  void Start() override;
};
