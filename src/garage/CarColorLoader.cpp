/*
 * Copies a car's saved colour into the body material: Awake does so for the selected car, and
 * CarSelection calls Paint for whichever car it builds.
 */
#include "garage/CarColorLoader.h"

#include "garage/CarGarage.h"
#include "platform/engine/ComponentRegistry.h"

namespace {

const ComponentRegistration<CarColorLoader> registration(
    "CarColorLoader",
    "Paints the car body in the colour the player chose for this car in the garage.",
    [](auto& type) {
      type.Field("bodyMat", &CarColorLoader::bodyMat, "The car body's material that is painted.")
          .Field("colors", &CarColorLoader::colors,
                 "The colours on sale in the garage's colour shop, by index; an unknown index "
                 "paints the first.");
    });

}  // namespace

void CarColorLoader::Awake() {
  Paint(car_garage::Selected());
}

void CarColorLoader::Paint(int32_t car) const {
  if (!bodyMat || colors.empty()) return;
  const int32_t colour = car_garage::Colour(car);
  // The saved index is checked before use: in a list of four, both 4 and -1 paint entry 0, which
  // exists because an empty list returned above.
  const bool known = colour >= 0 && static_cast<size_t>(colour) < colors.size();
  bodyMat->SetColor("_Color", colors[known ? static_cast<size_t>(colour) : 0]);
}
