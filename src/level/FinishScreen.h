#pragma once

#include "platform/engine/Component.h"
#include "platform/parking/ParkingSite.h"

// The kit's finish screen: its buttons show and hide the parking manager's hint object.
class FinishScreen : public Component {
 public:
  void Start() override;

  void ShowHelper();
  void HideHelper();

 private:
  void ShowHint(bool shown);

  ParkingSiteRef site_;
};
