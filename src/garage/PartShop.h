#pragma once

#include <cstdint>
#include <vector>

#include "garage/CarCatalogue.h"
#include "garage/CarSelection.h"
#include "garage/ShopDialog.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

// The garage's parts for the car that drives: rims, spoilers and mirrors, three of each. An owned
// part is fitted at once and remembered for that car; another is offered for its price.
class PartShop : public Component {
 public:
  Ref<CarSelection> car;  // the car on the turntable
  // Under each part's button: "Fitted", "Owned" or its price, in the catalogue's order.
  std::vector<Ref<Text>> ringLabels;
  std::vector<Ref<Text>> spoilerLabels;
  std::vector<Ref<Text>> mirrorLabels;
  ShopDialog dialog;
  Event onBought;

  void OnEnable() override;

  void ChooseRing(int32_t part);
  void ChooseSpoiler(int32_t part);
  void ChooseMirror(int32_t part);
  // The offered part, from the dialog's Buy button.
  void Buy();

 private:
  void Choose(PartKind kind, int32_t part);
  void Describe() const;
  void Fit(PartKind kind, int32_t part);

  PartKind offeredKind_ = PartKind::Ring;
  int32_t offered_ = -1;
};
