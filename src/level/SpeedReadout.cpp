/*
 * Awake and LateUpdate both go through Show, which rounds the speed without its sign and leaves
 * the text alone while the number stays the same. With no car set it shows 0.
 */
#include "level/SpeedReadout.h"

#include <charconv>
#include <cmath>

#include "platform/car/CarController.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/Text.h"

namespace {

const ComponentRegistration<SpeedReadout> registration(
    "SpeedReadout", "Shows the car's speed in whole km/h in the text on its object.",
    [](auto& type) { type.Field("car", &SpeedReadout::car, "The car whose speed is shown."); });

}  // namespace

void SpeedReadout::Awake() {
  label_ = sceneObject().GetComponent<Text>();
  Show();
}

// After the physics and the frame's updates, so the number is the speed the frame shows.
void SpeedReadout::LateUpdate() {
  Show();
}

void SpeedReadout::Show() {
  if (!label_) return;
  const CarController* driven = car.get();
  const auto kmh = static_cast<int32_t>(std::lround(driven ? std::abs(driven->speed()) : 0.0f));
  // `shown_` starts at -1, which a speed without its sign never rounds to, so the first call
  // writes even a 0.
  if (kmh == shown_) return;
  shown_ = kmh;
  char digits[12];
  const auto written = std::to_chars(digits, digits + sizeof digits, kmh);
  label_->setText({digits, static_cast<size_t>(written.ptr - digits)});
}
