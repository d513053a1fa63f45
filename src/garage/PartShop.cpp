/*
 * Sells and fits rims, spoilers and mirrors for the selected car. The three public choosers share
 * Choose, which fits an owned part straight away and otherwise records it in offeredKind_ and
 * offered_ and opens the dialog. The dialog's Buy button then leads to Buy, which pays for the
 * recorded part and fits it. Both ways end in Fit, which saves the part, refreshes the car and
 * rewrites the labels.
 */
#include "garage/PartShop.h"

#include <string>

#include "garage/CarGarage.h"
#include "hud/CoinFormat.h"
#include "platform/engine/ComponentRegistry.h"

namespace {

const ComponentRegistration<PartShop> registration(
    "PartShop",
    "The garage's parts for the car that drives: rims, spoilers and mirrors; owned parts are "
    "fitted at once.",
    [](auto& type) {
      using S = PartShop;
      type.Field("car", &S::car, "The car on the turntable.")
          .Field("ringLabels", &S::ringLabels,
                 "Under each rim's button: \"Fitted\", \"Owned\" or its price, in catalogue order.")
          .Field("spoilerLabels", &S::spoilerLabels,
                 "Under each spoiler's button: \"Fitted\", \"Owned\" or its price, in catalogue "
                 "order.")
          .Field(
              "mirrorLabels", &S::mirrorLabels,
              "Under each mirror's button: \"Fitted\", \"Owned\" or its price, in catalogue order.")
          .Field("dialog", &S::dialog, "The dialog that offers a part for its price.")
          .Field("onBought", &S::onBought, "Called after coins were spent on a part.")
          .Operation("ChooseRing", &S::ChooseRing, "Fits the given rim when owned, else offers it.")
          .Operation("ChooseSpoiler", &S::ChooseSpoiler,
                     "Fits the given spoiler when owned, else offers it.")
          .Operation("ChooseMirror", &S::ChooseMirror,
                     "Fits the given mirrors when owned, else offers them.")
          .Operation("Buy", &S::Buy, "Buys the offered part (the dialog's Buy button).");
    });

std::string Status(int32_t car, PartKind kind, int32_t part) {
  // Tested before ownership, so that a part both owned and fitted reads "Fitted".
  if (car_garage::Fitted(car, kind) == part) return "Fitted";
  if (car_garage::OwnsPart(car, kind, part)) return "Owned";
  return FormatCoins(car_catalogue::Part(kind, part).price);
}

}  // namespace

void PartShop::OnEnable() {
  // The turntable may still hold a car that was being browsed, while the parts here belong to the
  // selected one.
  if (car && car->shown() != car_garage::Selected()) car->Show(car_garage::Selected());
  Describe();
  dialog.ShowCoins();
}

void PartShop::ChooseRing(int32_t part) {
  Choose(PartKind::Ring, part);
}

void PartShop::ChooseSpoiler(int32_t part) {
  Choose(PartKind::Spoiler, part);
}

void PartShop::ChooseMirror(int32_t part) {
  Choose(PartKind::Mirror, part);
}

void PartShop::Choose(PartKind kind, int32_t part) {
  if (!car_catalogue::IsPart(part)) return;
  if (car_garage::OwnsPart(car_garage::Selected(), kind, part)) {
    Fit(kind, part);
    return;
  }
  // The Buy button passes no part, so the offer has to be remembered until then.
  offeredKind_ = kind;
  offered_ = part;
  const std::string name = car_catalogue::Part(kind, part).name;
  dialog.Ask("the " + name + " " + car_catalogue::KindName(kind),
             car_catalogue::Part(kind, part).price);
}

void PartShop::Buy() {
  const int32_t selected = car_garage::Selected();
  // The offer stays recorded after a purchase, so without the ownership check a second press would
  // charge for the same part again.
  if (!car_catalogue::IsPart(offered_) || car_garage::OwnsPart(selected, offeredKind_, offered_))
    return;
  // The key is made from the car as well as the part, so the purchase is recorded for this car.
  const bool bought = car_garage::Purchase(car_catalogue::Part(offeredKind_, offered_).price,
                                           car_garage::PartKey(selected, offeredKind_, offered_),
                                           car_garage::kOwned);
  dialog.Answer(bought);
  if (!bought) return;
  Fit(offeredKind_, offered_);
  onBought.Invoke();
}

void PartShop::Fit(PartKind kind, int32_t part) {
  car_garage::Fit(car_garage::Selected(), kind, part);
  // Refresh shows the car as its save has it, so the part must be stored before this call.
  if (car) car->Refresh();
  Describe();
}

void PartShop::Describe() const {
  const int32_t selected = car_garage::Selected();
  const std::pair<PartKind, const std::vector<Ref<Text>>*> rows[] = {
      {PartKind::Ring, &ringLabels},
      {PartKind::Spoiler, &spoilerLabels},
      {PartKind::Mirror, &mirrorLabels}};
  for (const auto& [kind, labels] : rows) {
    // A label's position serves as the part number, so the lists must follow the catalogue's order
    // and be no longer than its range of parts.
    for (size_t part = 0; part < labels->size(); ++part) {
      SetText((*labels)[part], Status(selected, kind, static_cast<int32_t>(part)));
    }
  }
}
