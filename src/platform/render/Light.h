#pragma once

#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

// The sun: a directional light shining along its object's forward (+z), casting shadows, and
// the ambient light of the sky above and the ground below.
class Light : public Component {
 public:
  Color color{1.0f, 0.97f, 0.90f, 1.0f};
  float intensity = 1.0f;
  bool shadows = true;
  Color skyColor{0.62f, 0.68f, 0.78f, 1.0f};
  Color groundColor{0.36f, 0.34f, 0.30f, 1.0f};

  void OnEnable() override;
  void OnDisable() override;

  // The first enabled light on an active object, or null.
  static Light* main();
};
