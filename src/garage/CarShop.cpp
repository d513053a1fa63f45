#include "garage/CarShop.h"

#include <string>

#include "garage/CarCatalogue.h"
#include "garage/CarGarage.h"
#include "hud/CoinFormat.h"
#include "platform/engine/ComponentRegistry.h"

namespace {

const ComponentRegistration<CarShop> registration("CarShop", [](auto& type) {
  using S = CarShop;
  type.Field("car", &S::car)
      .Field("nameText", &S::nameText)
      .Field("statusText", &S::statusText)
      .Field("actionText", &S::actionText)
      .Field("action", &S::action)
      .Field("dialog", &S::dialog)
      .Field("onBought", &S::onBought)
      .Operation("Next", &S::Next)
      .Operation("Previous", &S::Previous)
      .Operation("Choose", &S::Choose)
      .Operation("Buy", &S::Buy)
      .Operation("ShowSelected", &S::ShowSelected);
});

int32_t CarCount() {
  return static_cast<int32_t>(car_catalogue::Cars().size());
}

}  // namespace

void CarShop::Start() {
  ShowSelected();
}

void CarShop::Next() {
  ShowCar((shown_ + 1) % CarCount());
}

void CarShop::Previous() {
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
  if (car_garage::OwnsCar(shown_)) return;
  const bool bought = car_garage::Purchase(car_catalogue::Car(shown_).price,
                                           car_garage::CarKey(shown_), car_garage::kOwned);
  if (bought) car_garage::Select(shown_);
  dialog.Answer(bought);
  Describe();
  if (bought) onBought.Invoke();
}
