/*
 * Lets the player step through the catalogue's cars and buy or select the one on show. Browsing
 * goes through ShowCar, which brings shown_, the turntable and the labels to the same index.
 * Choose selects an owned car at once; for another it opens the dialog, whose Buy button leads to
 * Buy. Ownership and the selected car are kept by car_garage, so Describe works the labels out
 * from there again after a change.
 */
#include "garage/CarShop.h"

#include <string>

#include "garage/CarCatalogue.h"
#include "garage/CarGarage.h"
#include "hud/CoinFormat.h"
#include "platform/engine/ComponentRegistry.h"

namespace {

const ComponentRegistration<CarShop> registration(
    "CarShop",
    "The garage's car chooser: browse the cars, see what each costs, buy one or drive an owned "
    "one.",
    [](auto& type) {
      using S = CarShop;
      type.Field("car", &S::car, "The car on the turntable.")
          .Field("nameText", &S::nameText, "Shows the name of the car on show.")
          .Field("statusText", &S::statusText,
                 "Shows \"Driving\", \"Owned\" or the price of the car on show.")
          .Field("actionText", &S::actionText, "The action button's label: \"Buy\" or \"Drive\".")
          .Field("action", &S::action,
                 "The action button, hidden while the car on show is the one that drives.")
          .Field("dialog", &S::dialog, "The dialog that offers a car for its price.")
          .Field("onBought", &S::onBought, "Called after coins were spent on a car.")
          .Operation("Next", &S::Next, "Shows the next car of the catalogue.")
          .Operation("Previous", &S::Previous, "Shows the previous car of the catalogue.")
          .Operation("Choose", &S::Choose,
                     "Drives the car on show when owned, else offers it for its price.")
          .Operation("Buy", &S::Buy, "Buys the offered car (the dialog's Buy button).")
          .Operation("ShowSelected", &S::ShowSelected, "Goes back to the car that drives.");
    });

int32_t CarCount() {
  return static_cast<int32_t>(car_catalogue::Cars().size());
}

}  // namespace

void CarShop::Start() {
  ShowSelected();
}

void CarShop::Next() {
  // Wraps from the last car to the first: with 5 cars, index 4 gives 5 % 5 = 0. The catalogue must
  // hold at least one car, as its size is the divisor.
  ShowCar((shown_ + 1) % CarCount());
}

void CarShop::Previous() {
  // Adding the count first keeps the dividend from going negative, since -1 % 5 is -1 in C++. From
  // index 0 of 5 cars, (0 + 5 - 1) % 5 = 4.
  ShowCar((shown_ + CarCount() - 1) % CarCount());
}

void CarShop::ShowSelected() {
  ShowCar(car_garage::Selected());
}

void CarShop::ShowCar(int32_t index) {
  shown_ = index;
  if (car && car->shown() != index) car->Show(index);
  Describe();
}

void CarShop::Describe() const {
  const CarModel& model = car_catalogue::Car(shown_);
  const bool owned = car_garage::OwnsCar(shown_);
  const bool driving = owned && car_garage::Selected() == shown_;
  SetText(nameText, model.name);
  SetText(statusText, driving ? "Driving" : owned ? "Owned" : FormatCoins(model.price));
  SetText(actionText, owned ? "Drive" : "Buy");
  Show(action, !driving);
}

void CarShop::Choose() {
  if (car_garage::OwnsCar(shown_)) {
    car_garage::Select(shown_);
    Describe();
    return;
  }
  const CarModel& model = car_catalogue::Car(shown_);
  dialog.Ask(std::string("the ") + model.name, model.price);
}

void CarShop::Buy() {
  // A repeated press must not charge for a car that is already owned.
  if (car_garage::OwnsCar(shown_)) return;
  const bool bought = car_garage::Purchase(car_catalogue::Car(shown_).price,
                                           car_garage::CarKey(shown_), car_garage::kOwned);
  // Selecting comes before Describe, so that a bought car reads "Driving" and its action button is
  // hidden.
  if (bought) car_garage::Select(shown_);
  dialog.Answer(bought);
  Describe();
  if (bought) onBought.Invoke();
}
