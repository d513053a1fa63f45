// The handling table: every garage car at no upgrade and at every upgrade's top step, driven
// with the keyboard on the sandbox's open ground through real physics. Top speeds forwards and
// backwards, 0 to 15 km/h, the stopping distance from 15 km/h with the throttle released (no
// brake) and on the brake key, and the time the wheels take to full lock and back on a key.
// Goals: about 20 and 10 km/h, a coast stop within 3 m, about 0.3 s each way.
#include <cstdio>

#include "garage/CarCatalogue.h"
#include "platform/engine/Log.h"
#include "support/HandlingTrial.h"

int main() {
  const Log::Capture quiet([](std::string_view) {});
  std::printf("%-10s %4s %8s %8s %8s %9s %9s %7s %7s\n", "car", "step", "fwd km/h", "back",
              "0-15 s", "coast m", "brake m", "lock s", "back s");
  for (int32_t car = 0; car < static_cast<int32_t>(car_catalogue::Cars().size()); ++car) {
    for (const int32_t step : {0, car_catalogue::kUpgradeSteps}) {
      HandlingTrial trial(PARKING_ASSETS_DIR, car, step);
      const HandlingFigures f = trial.Measure();
      std::printf("%-10s %4d %8.1f %8.1f %8.2f %9.2f %9.2f %7.2f %7.2f\n",
                  car_catalogue::Car(car).name, step, f.topForwardKmh, f.topBackwardKmh,
                  f.secondsTo15, f.coastMetresFrom15, f.brakeMetresFrom15, f.secondsToLock,
                  f.secondsBack);
      std::fflush(stdout);
    }
  }
  return 0;
}
