#include "garage/CarColorLoader.h"

#include "garage/CarGarage.h"
#include "platform/engine/ComponentRegistry.h"

namespace {

const ComponentRegistration<CarColorLoader> registration("CarColorLoader", [](auto& type) {
  type.Field("bodyMat", &CarColorLoader::bodyMat).Field("colors", &CarColorLoader::colors);
});

}  // namespace

void CarColorLoader::Awake() {
  Paint(car_garage::Selected());
}

void CarColorLoader::Paint(int32_t car) const {
  if (!bodyMat || colors.empty()) return;
  const int32_t colour = car_garage::Colour(car);
  const bool known = colour >= 0 && static_cast<size_t>(colour) < colors.size();
  bodyMat->SetColor("_Color", colors[known ? static_cast<size_t>(colour) : 0]);
}
