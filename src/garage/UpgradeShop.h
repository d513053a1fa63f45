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

// The garage's upgrades for the car that drives: engine, brakes and steering, three steps each,
// kept for that car. The car's figures show what the steps bought so far give.
class UpgradeShop : public Component {
 public:
  Ref<CarSelection> car;  // the car on the turntable
  // By kind (engine, brakes, steering): "Step 1 of 3", and the next step's price or "Top step".
  std::vector<Ref<Text>> stepLabels;
  std::vector<Ref<Text>> priceLabels;
  Ref<Text> speedText;
  Ref<Text> accelerationText;
  Ref<Text> brakingText;
  ShopDialog dialog;
  Event onBought;

  void OnEnable() override;

  void OfferEngine();
  void OfferBrakes();
  void OfferSteering();
  // The offered step, from the dialog's Buy button.
  void Buy();

 private:
  void Offer(UpgradeKind kind);
  void Describe() const;

  UpgradeKind offered_ = UpgradeKind::Engine;
};
