#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class CarController;
class Text;

// The car's speed on the HUD, in whole km/h whichever way it rolls ("12"; the unit is a label
// beside it). It writes the Text on its own object from creation on and again only when the
// number changes.
class SpeedReadout : public Component {
 public:
  Ref<CarController> car;

  void Awake() override;
  void LateUpdate() override;

  int32_t shown() const { return shown_; }

 private:
  void Show();

  Text* label_ = nullptr;
  int32_t shown_ = -1;
};
