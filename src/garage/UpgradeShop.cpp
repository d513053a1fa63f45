/*
 * Sells engine, brakes and steering steps for the selected car, one step at a time. The three
 * public offers share Offer, which records the kind in offered_ and opens the dialog; the dialog's
 * Buy button leads to Buy. The step reached is read from car_garage whenever it is needed, and
 * Describe turns it into labels, prices and the car's figures.
 */
#include "garage/UpgradeShop.h"

#include <string>

#include "garage/CarGarage.h"
#include "hud/CoinFormat.h"
#include "platform/engine/ComponentRegistry.h"

namespace {

const ComponentRegistration<UpgradeShop> registration(
    "UpgradeShop",
    "The garage's upgrades for the car that drives: engine, brakes and steering, three steps each.",
    [](auto& type) {
      using S = UpgradeShop;
      type.Field("car", &S::car, "The car on the turntable.")
          .Field("stepLabels", &S::stepLabels,
                 "By kind (engine, brakes, steering): the step reached, e.g. \"Step 1 of 3\".")
          .Field("priceLabels", &S::priceLabels,
                 "By kind (engine, brakes, steering): the next step's price or \"Top step\".")
          .Field("speedText", &S::speedText, "Shows the car's top speed with the steps bought.")
          .Field("accelerationText", &S::accelerationText,
                 "Shows the car's acceleration with the steps bought.")
          .Field("brakingText", &S::brakingText,
                 "Shows the car's stopping distance with the steps bought.")
          .Field("dialog", &S::dialog, "The dialog that offers the next step for its price.")
          .Field("onBought", &S::onBought, "Called after coins were spent on an upgrade.")
          .Operation("OfferEngine", &S::OfferEngine, "Offers the next engine step.")
          .Operation("OfferBrakes", &S::OfferBrakes, "Offers the next brakes step.")
          .Operation("OfferSteering", &S::OfferSteering, "Offers the next steering step.")
          .Operation("Buy", &S::Buy, "Buys the offered step (the dialog's Buy button).");
    });

// Describe uses the position in this array as the index into stepLabels and priceLabels, so
// reordering it would put texts under the wrong kind.
constexpr UpgradeKind kKinds[] = {UpgradeKind::Engine, UpgradeKind::Brakes, UpgradeKind::Steering};

bool AtTop(int32_t step) {
  // The step is the number already bought, so reaching kUpgradeSteps means that no next step is
  // left to price.
  return step >= car_catalogue::kUpgradeSteps;
}

}  // namespace

void UpgradeShop::OnEnable() {
  if (car && car->shown() != car_garage::Selected()) car->Show(car_garage::Selected());
  Describe();
  dialog.ShowCoins();
}

void UpgradeShop::OfferEngine() {
  Offer(UpgradeKind::Engine);
}

void UpgradeShop::OfferBrakes() {
  Offer(UpgradeKind::Brakes);
}

void UpgradeShop::OfferSteering() {
  Offer(UpgradeKind::Steering);
}

void UpgradeShop::Offer(UpgradeKind kind) {
  const int32_t step = car_garage::Upgrade(car_garage::Selected(), kind);
  if (AtTop(step)) return;
  offered_ = kind;
  std::string item = car_catalogue::KindName(kind);
  // The count of bought steps also picks the next price: with 1 bought, the question names step 2
  // and the price is looked up with 1.
  dialog.Ask(item + " step " + std::to_string(step + 1), car_catalogue::UpgradePrice(kind, step));
}

void UpgradeShop::Buy() {
  const int32_t selected = car_garage::Selected();
  // The step is read afresh, so the price and the value saved below both follow from what the car
  // has now.
  const int32_t step = car_garage::Upgrade(selected, offered_);
  if (AtTop(step)) return;
  // Saves the step reached rather than a mark of ownership: going from step 1, the key receives 2.
  const bool bought = car_garage::Purchase(car_catalogue::UpgradePrice(offered_, step),
                                           car_garage::UpgradeKey(selected, offered_), step + 1);
  dialog.Answer(bought);
  if (!bought) return;
  // The new step is already saved here, so Refresh and Describe both pick it up before onBought is
  // invoked.
  if (car) car->Refresh();
  Describe();
  onBought.Invoke();
}

void UpgradeShop::Describe() const {
  const int32_t selected = car_garage::Selected();
  for (size_t i = 0; i < std::size(kKinds); ++i) {
    const int32_t step = car_garage::Upgrade(selected, kKinds[i]);
    // The two label lists are checked separately, so either may be shorter than the list of kinds.
    if (i < stepLabels.size()) {
      SetText(stepLabels[i], "Step " + std::to_string(step) + " of " +
                                 std::to_string(car_catalogue::kUpgradeSteps));
    }
    if (i < priceLabels.size()) {
      // The top step is tested first, so that UpgradePrice is not asked for a step past the last.
      SetText(priceLabels[i],
              AtTop(step) ? "Top step" : FormatCoins(car_catalogue::UpgradePrice(kKinds[i], step)));
    }
  }
  const car_catalogue::FigureTexts figures = car_catalogue::Describe(
      car_catalogue::FiguresOf(car_catalogue::Car(selected), car_garage::TuningOf(selected)));
  SetText(speedText, figures.speed);
  SetText(accelerationText, figures.acceleration);
  SetText(brakingText, figures.braking);
}
