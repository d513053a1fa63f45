#include "garage/PartShop.h"

#include <string>

#include "garage/CarGarage.h"
#include "hud/CoinFormat.h"
#include "platform/engine/ComponentRegistry.h"

namespace {

const ComponentRegistration<PartShop> registration("PartShop", [](auto& type) {
  using S = PartShop;
  type.Field("car", &S::car)
      .Field("ringLabels", &S::ringLabels)
      .Field("spoilerLabels", &S::spoilerLabels)
      .Field("mirrorLabels", &S::mirrorLabels)
      .Field("dialog", &S::dialog)
      .Field("onBought", &S::onBought)
      .Operation("ChooseRing", &S::ChooseRing)
      .Operation("ChooseSpoiler", &S::ChooseSpoiler)
      .Operation("ChooseMirror", &S::ChooseMirror)
      .Operation("Buy", &S::Buy);
});

std::string Status(int32_t car, PartKind kind, int32_t part) {
  if (car_garage::Fitted(car, kind) == part) return "Fitted";
  if (car_garage::OwnsPart(car, kind, part)) return "Owned";
  return FormatCoins(car_catalogue::Part(kind, part).price);
}

}  // namespace

void PartShop::OnEnable() {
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
  offeredKind_ = kind;
  offered_ = part;
  const std::string name = car_catalogue::Part(kind, part).name;
  dialog.Ask("the " + name + " " + car_catalogue::KindName(kind),
             car_catalogue::Part(kind, part).price);
}

void PartShop::Buy() {
  const int32_t selected = car_garage::Selected();
  if (!car_catalogue::IsPart(offered_) || car_garage::OwnsPart(selected, offeredKind_, offered_))
    return;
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
    for (size_t part = 0; part < labels->size(); ++part) {
      SetText((*labels)[part], Status(selected, kind, static_cast<int32_t>(part)));
    }
  }
}
