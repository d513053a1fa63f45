/*
 * Reads and writes the garage's part of the save, one integer per key, with no copy held here. The
 * selected car and the fitted parts are checked for ownership when read as well as when written,
 * so one that is not owned falls back to the first. Purchase leaves the payment to the wallet and
 * takes price, key and value as given.
 */
#include "garage/CarGarage.h"

#include <algorithm>
#include <array>

#include "platform/engine/Prefs.h"
#include "state/SavedKeys.h"
#include "state/Wallet.h"

namespace car_garage {
namespace {

const char* PartWord(PartKind kind) {
  static constexpr std::array words{"Ring", "Spoiler", "Mirror"};
  return words[static_cast<size_t>(kind) % words.size()];
}

const keys::IndexedKey<keys::IntKey>& FittedFamily(PartKind kind) {
  // The order must match PartKind, whose value picks the entry.
  static constexpr std::array families{&keys::FittedRing, &keys::FittedSpoiler,
                                       &keys::FittedMirror};
  return *families[static_cast<size_t>(kind) % families.size()];
}

const keys::IndexedKey<keys::IntKey>& UpgradeFamily(UpgradeKind kind) {
  static constexpr std::array families{&keys::UpgradeEngine, &keys::UpgradeBrakes,
                                       &keys::UpgradeSteering};
  return *families[static_cast<size_t>(kind) % families.size()];
}

// Without current Prefs this gives the fallback, 0, so only the first car and the first parts
// count as owned.
int32_t Read(const std::string& key, int32_t fallback = 0) {
  const Prefs* prefs = Prefs::Current();
  return prefs ? prefs->GetInt(key, fallback) : fallback;
}

void Write(std::string_view key, int32_t value) {
  if (Prefs* prefs = Prefs::Current()) prefs->SetInt(key, value);
}

}  // namespace

std::string CarKey(int32_t car) {
  return keys::Car(car);
}

std::string ColourKey(int32_t car) {
  return keys::CarColor(car);
}

std::string PartKey(int32_t car, PartKind kind, int32_t part) {
  return keys::OwnedPart(car, PartWord(kind), part);
}

std::string FittedKey(int32_t car, PartKind kind) {
  return FittedFamily(kind)(car);
}

std::string UpgradeKey(int32_t car, UpgradeKind kind) {
  return UpgradeFamily(kind)(car);
}

bool OwnsCar(int32_t car) {
  if (!car_catalogue::IsCar(car)) return false;
  return car == 0 || Read(CarKey(car)) == kOwned;
}

int32_t Selected() {
  const int32_t car = keys::SelectedCar.Get();
  return OwnsCar(car) ? car : 0;
}

void Select(int32_t car) {
  if (OwnsCar(car)) keys::SelectedCar.Set(car);
}

// The index is returned unchecked, since the list of colours is not known here; CarColorLoader
// tests it.
int32_t Colour(int32_t car) {
  return Read(ColourKey(car));
}

void SetColour(int32_t car, int32_t colour) {
  if (car_catalogue::IsCar(car)) Write(ColourKey(car), colour);
}

bool OwnsPart(int32_t car, PartKind kind, int32_t part) {
  if (!car_catalogue::IsCar(car) || !car_catalogue::IsPart(part)) return false;
  // Part 0 is owned on any catalogue car, even one not bought, so a car on show has parts to wear.
  return part == 0 || Read(PartKey(car, kind, part)) == kOwned;
}

int32_t Fitted(int32_t car, PartKind kind) {
  const int32_t part = Read(FittedKey(car, kind));
  return OwnsPart(car, kind, part) ? part : 0;
}

void Fit(int32_t car, PartKind kind, int32_t part) {
  if (OwnsPart(car, kind, part)) Write(FittedKey(car, kind), part);
}

int32_t Upgrade(int32_t car, UpgradeKind kind) {
  // A saved 7 counts as 3 and a saved -1 as 0.
  return std::clamp(Read(UpgradeKey(car, kind)), 0, car_catalogue::kUpgradeSteps);
}

car_catalogue::UpgradeSteps Upgrades(int32_t car) {
  return {Upgrade(car, UpgradeKind::Engine), Upgrade(car, UpgradeKind::Brakes),
          Upgrade(car, UpgradeKind::Steering)};
}

CarTuning TuningOf(int32_t car) {
  return car_catalogue::Upgraded(car_catalogue::Car(car).tuning, Upgrades(car));
}

bool Purchase(int32_t price, std::string_view key, int32_t value) {
  return Wallet::Get().Buy(price, [key, value] { Write(key, value); });
}

}  // namespace car_garage
