#pragma once

#include <cstdint>

#include "garage/CarSelection.h"
#include "garage/ShopDialog.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"

// The garage's car chooser: the cars of the catalogue one after the other on the turntable, what
// each costs or that it is the player's, buying one and making an owned one the car that drives.
class CarShop : public Component {
 public:
  Ref<CarSelection> car;  // the car on the turntable
  Ref<Text> nameText;
  Ref<Text> statusText;     // "Driving", "Owned" or the price
  Ref<Text> actionText;     // "Buy" or "Drive"
  Ref<SceneObject> action;  // hidden while the car shown is the one that drives
  ShopDialog dialog;
  Event onBought;  // after coins were spent

  void Start() override;

  void Next();
  void Previous();
  // An owned car becomes the one that drives; another is offered for its price.
  void Choose();
  // The offered car, from the dialog's Buy button.
  void Buy();
  // Back to the car that drives (the colour, part and upgrade shops work on it).
  void ShowSelected();

 private:
  void ShowCar(int32_t index);
  void Describe() const;

  int32_t shown_ = 0;
};
