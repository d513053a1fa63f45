#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "garage/CarCatalogue.h"

// What the player owns and has chosen in the garage, kept in the save:
//   "Car<i>" = 3          car i owned (car 0 always is)
//   "CarColor<i>"         the colour index car i wears
//   "<i>Ring<k>" = 3      car i owns rim k (likewise "<i>Spoiler<k>", "<i>Mirror<k>"); part 0 of
//                         each kind always
//   "SelectedCar"         the car that drives in the levels
//   "FittedRing<i>"       the rim fitted to car i (likewise "FittedSpoiler<i>", "FittedMirror<i>")
//   "UpgradeEngine<i>"    steps bought for car i, 0 to 3 (likewise "UpgradeBrakes<i>",
//                         "UpgradeSteering<i>")
namespace car_garage {

inline constexpr int32_t kOwned = 3;

std::string CarKey(int32_t car);
std::string ColourKey(int32_t car);
std::string PartKey(int32_t car, PartKind kind, int32_t part);
std::string FittedKey(int32_t car, PartKind kind);
std::string UpgradeKey(int32_t car, UpgradeKind kind);

bool OwnsCar(int32_t car);
// The selected car when it is one of the catalogue's and owned; the first car otherwise.
int32_t Selected();
void Select(int32_t car);  // ignored for a car not owned

int32_t Colour(int32_t car);
void SetColour(int32_t car, int32_t colour);

bool OwnsPart(int32_t car, PartKind kind, int32_t part);
int32_t Fitted(int32_t car, PartKind kind);  // an owned part; the first when the save says else
void Fit(int32_t car, PartKind kind, int32_t part);  // ignored for a part not owned

int32_t Upgrade(int32_t car, UpgradeKind kind);  // 0 … kUpgradeSteps
car_catalogue::UpgradeSteps Upgrades(int32_t car);
// The car's catalogue tuning with its upgrades.
CarTuning TuningOf(int32_t car);

// Spends `price` coins from the game's purse and writes `value` under `key` in one transaction at
// the end of the frame. Writes nothing and answers false when the balance is short.
bool Purchase(int32_t price, std::string_view key, int32_t value);

}  // namespace car_garage
